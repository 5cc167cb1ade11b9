// Web Audio for WebAudioBackend: sound files are read from the module's file system, decoded by
// the browser and kept as AudioBuffers; music is one looping source, effects are sources with
// their own gain and pan. Browsers keep audio suspended until the player first touches the page,
// so the context is resumed from the first touch, click or key.

mergeInto(LibraryManager.library, {
  $ZerbAudio__deps: ['$FS'],
  $ZerbAudio: {
    context: null,
    // path -> {buffer: AudioBuffer or null, waiting: [function(buffer)], failed: bool}
    sounds: {},
    // handle -> {source, gain}
    effects: {},
    effectCount: 0,
    effectsVolume: 1,
    musicGain: null,
    // {path, loop, source, startedAt, offset, paused, wanted}
    music: null,

    start: function() {
      if (ZerbAudio.context) return true;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return false;
      ZerbAudio.context = new Context();
      ZerbAudio.musicGain = ZerbAudio.context.createGain();
      ZerbAudio.musicGain.connect(ZerbAudio.context.destination);
      var unlock = function() {
        if (ZerbAudio.context.state !== 'running') ZerbAudio.context.resume();
      };
      ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'keydown'].forEach(function(name) {
        window.addEventListener(name, unlock, true);
      });
      return true;
    },

    // Calls `use` with the decoded buffer once it is there (at once when it already is).
    withSound: function(path, use) {
      var sound = ZerbAudio.sounds[path];
      if (!sound) {
        sound = ZerbAudio.sounds[path] = {buffer: null, waiting: [], failed: false};
        var bytes;
        try {
          bytes = FS.readFile(path);
        } catch (e) {
          sound.failed = true;
          err('[audio] cannot read ' + path);
          return;
        }
        ZerbAudio.context.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength),
          function(buffer) {
            sound.buffer = buffer;
            var waiting = sound.waiting;
            sound.waiting = [];
            waiting.forEach(function(callback) { callback(buffer); });
          },
          function() {
            sound.failed = true;
            sound.waiting = [];
            err('[audio] the browser cannot decode ' + path);
          });
      }
      if (sound.buffer) use(sound.buffer);
      else if (use && !sound.failed) sound.waiting.push(use);
    },

    startMusicSource: function() {
      var music = ZerbAudio.music;
      var buffer = ZerbAudio.sounds[music.path].buffer;
      var source = ZerbAudio.context.createBufferSource();
      source.buffer = buffer;
      source.loop = music.loop;
      source.connect(ZerbAudio.musicGain);
      var offset = music.loop ? music.offset % buffer.duration : Math.min(music.offset, buffer.duration);
      source.start(0, offset);
      music.source = source;
      music.startedAt = ZerbAudio.context.currentTime - offset;
    },

    stopMusicSource: function() {
      var music = ZerbAudio.music;
      if (music && music.source) {
        music.offset = ZerbAudio.context.currentTime - music.startedAt;
        music.source.onended = null;
        music.source.stop();
        music.source.disconnect();
        music.source = null;
      }
    },
  },

  zerb_audio_start__deps: ['$ZerbAudio'],
  zerb_audio_start: function() {
    return ZerbAudio.start() ? 1 : 0;
  },

  zerb_audio_preload__deps: ['$ZerbAudio'],
  zerb_audio_preload: function(path) {
    ZerbAudio.withSound(UTF8ToString(path), null);
  },

  zerb_audio_play_music__deps: ['$ZerbAudio'],
  zerb_audio_play_music: function(path, loop) {
    ZerbAudio.stopMusicSource();
    var music = ZerbAudio.music = {path: UTF8ToString(path), loop: !!loop, source: null, startedAt: 0,
                                   offset: 0, paused: false};
    ZerbAudio.withSound(music.path, function() {
      // Still the music wanted, and not paused while it was decoded.
      if (ZerbAudio.music === music && !music.paused) ZerbAudio.startMusicSource();
    });
  },

  zerb_audio_stop_music__deps: ['$ZerbAudio'],
  zerb_audio_stop_music: function() {
    ZerbAudio.stopMusicSource();
    ZerbAudio.music = null;
  },

  zerb_audio_pause_music__deps: ['$ZerbAudio'],
  zerb_audio_pause_music: function() {
    if (ZerbAudio.music && !ZerbAudio.music.paused) {
      ZerbAudio.stopMusicSource();
      ZerbAudio.music.paused = true;
    }
  },

  zerb_audio_resume_music__deps: ['$ZerbAudio'],
  zerb_audio_resume_music: function() {
    var music = ZerbAudio.music;
    if (music && music.paused) {
      music.paused = false;
      if (ZerbAudio.sounds[music.path].buffer) ZerbAudio.startMusicSource();
    }
  },

  zerb_audio_set_music_volume__deps: ['$ZerbAudio'],
  zerb_audio_set_music_volume: function(volume) {
    ZerbAudio.musicGain.gain.value = volume;
  },

  // Returns 1 when the effect starts (or will, once decoded), 0 when nothing plays: audio still
  // locked (a burst of stale effects would play at the unlock), the file unreadable, or `limit`
  // effects already sounding.
  zerb_audio_play_effect__deps: ['$ZerbAudio'],
  zerb_audio_play_effect: function(handle, path, loop, pitch, pan, gain, limit) {
    var context = ZerbAudio.context;
    var file = UTF8ToString(path);
    var sound = ZerbAudio.sounds[file];
    if (context.state !== 'running' || (sound && sound.failed) || ZerbAudio.effectCount >= limit) return 0;
    var effect = {source: null, gain: context.createGain(), ownGain: gain};
    effect.gain.gain.value = gain * ZerbAudio.effectsVolume;
    var output = effect.gain;
    if (pan !== 0 && context.createStereoPanner) {
      var panner = context.createStereoPanner();
      panner.pan.value = pan;
      panner.connect(context.destination);
      effect.gain.connect(panner);
    } else {
      effect.gain.connect(context.destination);
    }
    ZerbAudio.effects[handle] = effect;
    ZerbAudio.effectCount++;
    var finish = function() {
      if (ZerbAudio.effects[handle] === effect) {
        delete ZerbAudio.effects[handle];
        ZerbAudio.effectCount--;
      }
      effect.gain.disconnect();
    };
    effect.finish = finish;
    ZerbAudio.withSound(file, function(buffer) {
      if (ZerbAudio.effects[handle] !== effect) return;
      var source = context.createBufferSource();
      source.buffer = buffer;
      source.loop = !!loop;
      source.playbackRate.value = pitch;
      source.connect(output);
      source.onended = finish;
      source.start();
      effect.source = source;
    });
    return 1;
  },

  zerb_audio_stop_effect__deps: ['$ZerbAudio'],
  zerb_audio_stop_effect: function(handle) {
    var effect = ZerbAudio.effects[handle];
    if (!effect) return;
    if (effect.source) {
      effect.source.onended = null;
      effect.source.stop();
    }
    effect.finish();
  },

  zerb_audio_stop_all_effects__deps: ['zerb_audio_stop_effect'],
  zerb_audio_stop_all_effects: function() {
    Object.keys(ZerbAudio.effects).forEach(function(handle) { _zerb_audio_stop_effect(handle); });
  },

  zerb_audio_is_effect_playing__deps: ['$ZerbAudio'],
  zerb_audio_is_effect_playing: function(handle) {
    return ZerbAudio.effects[handle] ? 1 : 0;
  },

  zerb_audio_set_effects_volume__deps: ['$ZerbAudio'],
  zerb_audio_set_effects_volume: function(volume) {
    ZerbAudio.effectsVolume = volume;
    Object.keys(ZerbAudio.effects).forEach(function(handle) {
      var effect = ZerbAudio.effects[handle];
      effect.gain.gain.value = effect.ownGain * volume;
    });
  },
});
