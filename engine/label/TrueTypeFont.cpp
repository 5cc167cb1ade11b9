/*
 * Keeps one shared font for each pair of path and size, and leaves the actual opening to a loader
 * set from outside. Forgetting fonts only empties the registry: holders of a font keep it alive
 * through their own pointer.
 */
#include "engine/label/TrueTypeFont.h"

#include "engine/base/Log.h"

#include <map>
#include <utility>

namespace engine {
namespace {

struct FontRegistry {
    TrueTypeFont::Loader loader;
    std::map<std::pair<std::string, int>, std::shared_ptr<TrueTypeFont>> openFonts;
};

FontRegistry& registry() {
    static FontRegistry fonts;
    return fonts;
}

} // namespace

std::shared_ptr<TrueTypeFont> TrueTypeFont::open(const std::string& path, int pointSize) {
    FontRegistry& fonts = registry();
    auto key = std::make_pair(path, pointSize);
    if (auto it = fonts.openFonts.find(key); it != fonts.openFonts.end()) {
        return it->second;
    }
    if (!fonts.loader) {
        log::error("font", "cannot open the font %s: no font loader; install the backend's services first",
                   path.c_str());
        return nullptr;
    }
    std::shared_ptr<TrueTypeFont> font = fonts.loader(path, pointSize);
    // A failure is not stored, so the next call tries the loader again.
    if (font) {
        fonts.openFonts[key] = font;
    }
    return font;
}

void TrueTypeFont::setLoader(Loader loader) {
    FontRegistry& fonts = registry();
    // Otherwise open would go on returning fonts made by the previous loader.
    fonts.openFonts.clear();
    fonts.loader = std::move(loader);
}

void TrueTypeFont::forgetOpenFonts() {
    registry().openFonts.clear();
}

} // namespace engine
