// Downloads for ResourcePacks: each pack is fetched whole by the browser and handed to the game as
// malloc'ed bytes, which the game unpacks into the in-memory file system. Every download in flight
// counts towards the page's Module.zerbProgress(bytesDone, bytesTotal).

mergeInto(LibraryManager.library, {
  $ZerbPacks: {
    progress: {},

    report: function() {
      var done = 0;
      var total = 0;
      Object.keys(ZerbPacks.progress).forEach(function(url) {
        done += ZerbPacks.progress[url].done;
        total += ZerbPacks.progress[url].total;
      });
      if (Module['zerbProgress']) Module['zerbProgress'](done, total);
    },
  },

  zerb_packs_fetch__deps: ['$ZerbPacks', 'malloc', 'free'],
  zerb_packs_fetch: function(url, arrived, context) {
    var address = UTF8ToString(url);
    var answer = function(bytes, size, reason) {
      var text = reason ? allocateUTF8(reason) : 0;
      {{{ makeDynCall('viiii', 'arrived') }}}(context, bytes, size, text);
      if (text) _free(text);
    };
    var xhr = new XMLHttpRequest();
    xhr.open('GET', address, true);
    xhr.responseType = 'arraybuffer';
    ZerbPacks.progress[address] = {done: 0, total: 0};
    xhr.onprogress = function(event) {
      ZerbPacks.progress[address] = {done: event.loaded, total: event.lengthComputable ? event.total : event.loaded};
      ZerbPacks.report();
    };
    xhr.onload = function() {
      if (xhr.status !== 200 || !xhr.response) {
        answer(0, 0, 'the server answered ' + xhr.status + ' ' + xhr.statusText);
        return;
      }
      var data = new Uint8Array(xhr.response);
      ZerbPacks.progress[address] = {done: data.length, total: data.length};
      ZerbPacks.report();
      var bytes = _malloc(Math.max(1, data.length));
      if (!bytes) {
        answer(0, 0, 'no memory for its ' + data.length + ' bytes');
        return;
      }
      HEAPU8.set(data, bytes);
      answer(bytes, data.length, null);
    };
    xhr.onerror = function() { answer(0, 0, 'the download failed (no connection?)'); };
    xhr.ontimeout = xhr.onerror;
    xhr.send();
  },
});
