#pragma once

namespace engine {

/// The longest length, in pixels or points, that a size read from a game file (tile, sheet
/// frame, glyph, particle) may have. No picture the engine draws is larger; a bigger number is
/// a broken file, and refusing it keeps memory and drawing costs sane.
constexpr float MAX_FILE_LENGTH = 16384;

/// True when `value` is a number in [minimum, maximum]; false for NaN, so a check written with it
/// cannot let a broken file's "nan" through.
constexpr bool isWithin(float value, float minimum, float maximum) {
    return value >= minimum && value <= maximum;
}

} // namespace engine
