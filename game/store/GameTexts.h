#pragma once

#include <string>
#include <vector>

/// Texts the game shows the player that are not part of a layout or a data table. The game is
/// written in Japanese; every text it shows goes through `engine::tr` (or `engine::trFormat`), and
/// assets/text/english.py holds the English of each. The characters of bitmap-font texts must also
/// be in assets/text/texts.py, which decides what the fonts hold.
namespace GameTexts {

/// The languages the game can be read in, its own first (the choice when nothing else fits).
inline const std::vector<std::string> LANGUAGES = {"ja", "en"};

/// Across the screen between the robot's fall and the result.
inline constexpr const char* GAME_OVER = "GAME OVER";
/// In the home screen's ranking frame when the ranking cannot be loaded.
inline constexpr const char* RANKING_OFFLINE = "オフライン";

} // namespace GameTexts
