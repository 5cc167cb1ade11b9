// The page's durable storage (localStorage) for LocalStorageArea. Keys and values are bytes; each
// byte is kept as one character (0-255), so every byte, zero included, comes back as it was.

mergeInto(LibraryManager.library, {
  $ZerbStorage: {
    toText: function(pointer, length) {
      var text = '';
      for (var i = 0; i < length; i += 8192) {
        text += String.fromCharCode.apply(null, HEAPU8.subarray(pointer + i, pointer + Math.min(length, i + 8192)));
      }
      return text;
    },
    // A copy of `text` in the module's memory (freed by the caller), its length at `lengthOut`.
    toBytes: function(text, lengthOut) {
      var bytes = _malloc(Math.max(text.length, 1));
      for (var i = 0; i < text.length; i++) HEAPU8[bytes + i] = text.charCodeAt(i);
      HEAPU32[lengthOut >> 2] = text.length;
      return bytes;
    },
    isBytes: function(text) {
      for (var i = 0; i < text.length; i++) {
        if (text.charCodeAt(i) > 255) return false;
      }
      return true;
    },
  },

  zerb_storage_available: function() {
    try {
      var probe = '__zerb_probe__';
      window.localStorage.setItem(probe, probe);
      window.localStorage.removeItem(probe);
      return 1;
    } catch (e) {
      return 0;
    }
  },

  zerb_storage_get__deps: ['$ZerbStorage', 'malloc'],
  zerb_storage_get: function(key, keyLength, lengthOut) {
    var value = window.localStorage.getItem(ZerbStorage.toText(key, keyLength));
    if (value === null || !ZerbStorage.isBytes(value)) return 0;
    return ZerbStorage.toBytes(value, lengthOut);
  },

  zerb_storage_set__deps: ['$ZerbStorage'],
  zerb_storage_set: function(key, keyLength, value, valueLength) {
    try {
      window.localStorage.setItem(ZerbStorage.toText(key, keyLength), ZerbStorage.toText(value, valueLength));
      return 1;
    } catch (e) {
      return 0;
    }
  },

  zerb_storage_remove__deps: ['$ZerbStorage'],
  zerb_storage_remove: function(key, keyLength) {
    window.localStorage.removeItem(ZerbStorage.toText(key, keyLength));
  },

  zerb_storage_key_count: function() {
    return window.localStorage.length;
  },

  // The key at `index` (0 when there is none, or it holds characters beyond bytes).
  zerb_storage_key__deps: ['$ZerbStorage', 'malloc'],
  zerb_storage_key: function(index, lengthOut) {
    var key = window.localStorage.key(index);
    if (key === null || !ZerbStorage.isBytes(key)) return 0;
    return ZerbStorage.toBytes(key, lengthOut);
  },
});
