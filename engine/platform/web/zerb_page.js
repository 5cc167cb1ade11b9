// The page around the game for WebPlatform: going fullscreen in landscape on phones, and telling
// the page what the game cannot do without (the page shows the message).

mergeInto(LibraryManager.library, {
  // Phones and tablets go fullscreen and lock the screen to landscape on the first touch: browsers
  // allow both only from the player's own gesture, and lock the orientation only in fullscreen.
  zerb_page_fullscreen_on_first_touch: function() {
    var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    var root = document.documentElement;
    if (!coarse || !navigator.maxTouchPoints || !root.requestFullscreen) return;
    var goFullscreen = function() {
      window.removeEventListener('touchend', goFullscreen, true);
      if (document.fullscreenElement) return;
      root.requestFullscreen({navigationUI: 'hide'}).then(function() {
        if (screen.orientation && screen.orientation.lock) {
          return screen.orientation.lock('landscape');
        }
      }).catch(function(reason) {
        err('[platform] no fullscreen or landscape lock: ' + reason);
      });
    };
    window.addEventListener('touchend', goFullscreen, true);
  },

  // `what` is "webgl", "storage" or "download"; the page's Module.zerbFailure shows the message.
  zerb_page_report_failure: function(what) {
    var kind = UTF8ToString(what);
    if (Module['zerbFailure']) Module['zerbFailure'](kind);
    else err('[platform] the game cannot run here: no ' + kind);
  },
});
