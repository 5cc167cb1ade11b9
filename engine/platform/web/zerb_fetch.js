// What FetchHttpTransport needs beyond emscripten_fetch: aborting a request in flight, so that
// the browser sends nothing more to a request the game has dropped.

mergeInto(LibraryManager.library, {
  zerb_fetch_abort__deps: ['$Fetch'],
  zerb_fetch_abort: function(id) {
    // Requests are numbered from 1 in emscripten's list of them.
    var xhr = Fetch.xhrs[id - 1];
    if (xhr) xhr.abort();
  },
});
