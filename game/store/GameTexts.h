#pragma once

/// Texts the game shows the player that are not part of a layout or a data table, in one place so
/// that another language can be added beside them. The characters of bitmap-font texts must also be
/// in assets/text/texts.py, which decides what the fonts hold.
namespace GameTexts {

/// Across the screen between the robot's fall and the result.
inline constexpr const char* GAME_OVER = "GAME OVER";
/// In the home screen's ranking frame when the ranking cannot be loaded.
inline constexpr const char* RANKING_OFFLINE = "オフライン";

} // namespace GameTexts
