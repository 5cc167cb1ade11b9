#pragma once

/// The game's sound effects all play once, at normal pitch, centred and at full gain.
class SoundEffect {
public:
    /// Plays `file` (e.g. "sound/coin.mp3"); returns the playback handle.
    static unsigned play(const char* file);
};
