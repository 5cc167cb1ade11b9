#pragma once

#include "engine/label/SystemLabel.h"

namespace GameFonts {

/// Player names may be in any script: the characters the system font lacks come from the Hangul
/// and the symbol (emoji) fonts the game ships under fonts/ (written by the asset generator).
inline void useFallbackFonts() {
    engine::SystemLabel::setFallbackFonts({"NotoSansKR-Hangul", "Symbola-Symbols"});
}

} // namespace GameFonts
