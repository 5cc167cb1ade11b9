/*
 * Reads a BMFont text file into glyph, kerning and page tables and shares the result by file name.
 * `get` looks among the loaded fonts, then among the failed names, and only then builds a font and
 * runs `load`. `load` has `parseLine` split each text line into a tag and values, checks the
 * totals after the last line, fetches the page textures and finally scales the lengths to points.
 * From then on the tables stay as they are, and the lookups add nothing but a record of missing
 * glyphs already logged.
 */
#include "engine/label/BitmapFont.h"

#include "engine/base/FileLimits.h"
#include "engine/base/Log.h"
#include "engine/label/Utf8.h"
#include "engine/platform/FileUtils.h"

#include <charconv>
#include <map>
#include <sstream>

namespace engine {
namespace {

/// One line of a BMFont text file: its tag ("char", "page" …) and its key=value pairs.
struct FntLine {
    std::string tag;
    std::map<std::string, std::string, std::less<>> values;

    bool has(std::string_view key) const { return values.find(key) != values.end(); }
    // An absent key, a value that does not start with a number and a number too large for int all
    // give the fallback. `from_chars` stops at the first character that is not a digit, so "12px"
    // reads as 12.
    int integer(std::string_view key, int fallback = 0) const {
        auto it = values.find(key);
        if (it == values.end()) {
            return fallback;
        }
        int value = fallback;
        const std::string& text = it->second;
        auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        return result.ec == std::errc() ? value : fallback;
    }
    std::string text(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    }
};

// Walks the line once with an index that only moves forward. `char id=65 x=10` gives the tag
// "char" with id "65" and x "10". A repeated key keeps its last value, and an empty line gives an
// empty tag, which `load` passes over.
FntLine parseLine(std::string_view line) {
    FntLine parsed;
    size_t i = 0;
    auto skipSpaces = [&] {
        // `load` cuts its text at "\n" only, so a file with CRLF line ends leaves a carriage
        // return here; it counts as a space.
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
    };
    skipSpaces();
    size_t tagStart = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        ++i;
    }
    parsed.tag = std::string(line.substr(tagStart, i - tagStart));
    while (true) {
        skipSpaces();
        if (i >= line.size()) {
            break;
        }
        size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        std::string key(line.substr(keyStart, i - keyStart));
        std::string value;
        if (i < line.size() && line[i] == '=') {
            ++i;
            if (i < line.size() && line[i] == '"') {
                // Quotes let a value hold spaces, as file names may. Without a closing quote the
                // value runs to the end of the line, and the `min` below keeps `i` from passing
                // that end.
                size_t close = line.find('"', i + 1);
                close = close == std::string_view::npos ? line.size() : close;
                value = std::string(line.substr(i + 1, close - i - 1));
                i = std::min(close + 1, line.size());
            } else {
                size_t valueStart = i;
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                    ++i;
                }
                value = std::string(line.substr(valueStart, i - valueStart));
            }
        }
        // A stray "=" with no name before it was consumed above and is dropped here. A key without
        // "=" is kept with an empty value.
        if (!key.empty()) {
            parsed.values[key] = value;
        }
    }
    return parsed;
}

/// No glyph is larger than a page picture can be, nor drawn or advanced further away.
bool isSaneGlyph(const BitmapFont::Glyph& glyph) {
    for (float length :
         {glyph.rect.origin.x, glyph.rect.origin.y, glyph.rect.size.width, glyph.rect.size.height}) {
        if (!isWithin(length, 0, MAX_FILE_LENGTH)) {
            return false;
        }
    }
    // Unlike sizes and page positions, these may be negative: a glyph can start left of the pen.
    for (float distance : {glyph.offset.x, glyph.offset.y, glyph.advance}) {
        if (!isWithin(distance, -MAX_FILE_LENGTH, MAX_FILE_LENGTH)) {
            return false;
        }
    }
    return true;
}

// The first character takes the upper 32 bits, so order matters: 'A' (0x41) then 'V' (0x56) gives
// 0x0000004100000056, and 'V' then 'A' gives another key.
uint64_t pairKey(char32_t first, char32_t second) {
    return (static_cast<uint64_t>(first) << 32) | second;
}

// Each entry in `fonts` holds a reference to its font. `failed` serves as a set: only the presence
// of a name counts.
struct FontCache {
    std::map<std::string, RefPtr<BitmapFont>> fonts;
    std::map<std::string, bool> failed;
};

FontCache& cache() {
    static FontCache fonts;
    return fonts;
}

} // namespace

// The cache key is the name exactly as given, so two spellings of one path are read as two fonts.
// The returned pointer is borrowed; a caller that keeps it past `clearCache` needs its own
// reference, as Label has in its RefPtr.
BitmapFont* BitmapFont::get(const std::string& fntFile) {
    FontCache& fonts = cache();
    if (auto it = fonts.fonts.find(fntFile); it != fonts.fonts.end()) {
        return it->second.get();
    }
    if (fonts.failed.count(fntFile)) {
        return nullptr;
    }
    RefPtr<BitmapFont> font;
    {
        auto* loaded = new BitmapFont();
        // The RefPtr must take its reference before the one from `new` is released, or the font
        // would be destroyed at once. Afterwards `font` is the only owner, so a failed load frees
        // the half-filled object on return.
        font = loaded;
        loaded->release();
    }
    if (!font->load(fntFile)) {
        fonts.failed[fntFile] = true;
        return nullptr;
    }
    fonts.fonts[fntFile] = font;
    return font.get();
}

// Forgetting the failed names too means a file that has since appeared is tried again on the next
// `get`.
void BitmapFont::clearCache() {
    cache().fonts.clear();
    cache().failed.clear();
}

bool BitmapFont::load(const std::string& fntFile) {
    m_file = fntFile;
    // The copy for the picture density; its numbers are in its own pixels and its pages lie beside it.
    PictureFile chosen = FileUtils::instance().findPicture(fntFile);
    std::optional<std::string> content = FileUtils::instance().getStringFromFile(chosen.name);
    if (!content) {
        log::error("font", "no bitmap font file %s", fntFile.c_str());
        return false;
    }
    std::string folder = FileUtils::directoryOf(chosen.name);
    bool sawCommon = false;
    int pageCount = 0;
    // -1 stands for "no count given" and turns off the comparison at the end.
    int declaredChars = -1;
    int absurdGlyphs = 0;
    std::map<int, std::string> pageFiles;
    std::istringstream lines(*content);
    std::string text;
    while (std::getline(lines, text)) {
        FntLine line = parseLine(text);
        if (line.tag == "common") {
            sawCommon = true;
            m_lineHeight = static_cast<float>(line.integer("lineHeight"));
            m_base = static_cast<float>(line.integer("base"));
            pageCount = line.integer("pages", 1);
        } else if (line.tag == "page") {
            if (line.has("id") && line.has("file")) {
                // An id that is not a number becomes -1, which the range check after the loop
                // rejects.
                pageFiles[line.integer("id", -1)] = line.text("file");
            }
        } else if (line.tag == "chars") {
            declaredChars = line.integer("count", -1);
        } else if (line.tag == "char") {
            if (!line.has("id")) {
                continue;
            }
            Glyph glyph;
            glyph.rect =
                Rect(static_cast<float>(line.integer("x")), static_cast<float>(line.integer("y")),
                     static_cast<float>(line.integer("width")), static_cast<float>(line.integer("height")));
            glyph.offset = Vec2(static_cast<float>(line.integer("xoffset")),
                                static_cast<float>(line.integer("yoffset")));
            glyph.advance = static_cast<float>(line.integer("xadvance"));
            glyph.page = line.integer("page");
            if (!isSaneGlyph(glyph)) {
                ++absurdGlyphs;
                continue;
            }
            m_glyphs[static_cast<char32_t>(line.integer("id"))] = glyph;
        } else if (line.tag == "kerning") {
            if (line.has("first") && line.has("second")) {
                m_kerning[pairKey(static_cast<char32_t>(line.integer("first")),
                                  static_cast<char32_t>(line.integer("second")))] =
                    static_cast<float>(line.integer("amount"));
            }
        }
    }
    // Checked after the loop, so the lines may come in any order. The test for an empty
    // `pageFiles` also has to come before `begin` and `rbegin` are read below.
    if (!sawCommon || m_lineHeight <= 0 || pageFiles.empty()) {
        log::error("font", "%s is not a BMFont text file (no common line, line height or page)",
                   fntFile.c_str());
        return false;
    }
    if (m_lineHeight > MAX_FILE_LENGTH || !isWithin(m_base, -MAX_FILE_LENGTH, MAX_FILE_LENGTH)) {
        log::error("font", "%s has a line height or base beyond %g pixels", fntFile.c_str(), MAX_FILE_LENGTH);
        return false;
    }
    if (absurdGlyphs > 0) {
        log::warn("font", "%s: %d glyphs with sizes or offsets beyond %g pixels are left out",
                  fntFile.c_str(), absurdGlyphs, MAX_FILE_LENGTH);
    }
    // Page ids run from 0; a missing id leaves a gap that glyphs of that page cannot fill.
    int lastPage = pageFiles.rbegin()->first;
    // The map is sorted by id, so its first and last entries bound all the others. The limit keeps
    // the page vector at 256 entries or fewer.
    if (pageFiles.begin()->first < 0 || lastPage > 255) {
        log::error("font", "%s has page ids out of range", fntFile.c_str());
        return false;
    }
    // Sized by the highest id, not by the number of pages: ids 0 and 2 give three slots, and slot
    // 1 stays null.
    m_pages.resize(static_cast<size_t>(lastPage) + 1);
    for (const auto& [id, file] : pageFiles) {
        Texture* page = TextureCache::instance().addImage(folder + file);
        if (page == nullptr) {
            log::error("font", "%s: cannot read its page picture %s", fntFile.c_str(),
                       (folder + file).c_str());
            return false;
        }
        m_pages[static_cast<size_t>(id)] = page;
    }
    if (pageCount != static_cast<int>(pageFiles.size())) {
        log::warn("font", "%s declares %d pages and lists %zu", fntFile.c_str(), pageCount, pageFiles.size());
    }
    // Only a warning. Glyphs left out as too large, or listed twice under one id, also make the
    // held number smaller than the declared one.
    if (declaredChars >= 0 && declaredChars != static_cast<int>(m_glyphs.size())) {
        log::warn("font", "%s declares %d glyphs and holds %zu (truncated?)", fntFile.c_str(), declaredChars,
                  m_glyphs.size());
    }
    // Comes last, so the limits above apply to the file's own pixels. At density 2 the factor is
    // 0.5, and a line height of 64 becomes 32 points.
    convertToPoints(1 / chosen.density);
    return true;
}

// Multiplies in place, so a second call would shrink or grow the font again. Kerning must be
// scaled along with the advances, because Label adds the two together.
void BitmapFont::convertToPoints(float pointsPerPixel) {
    m_lineHeight *= pointsPerPixel;
    m_base *= pointsPerPixel;
    for (auto& [codePoint, glyph] : m_glyphs) {
        glyph.rect = Rect(glyph.rect.origin * pointsPerPixel, glyph.rect.size * pointsPerPixel);
        glyph.offset = glyph.offset * pointsPerPixel;
        glyph.advance *= pointsPerPixel;
    }
    for (auto& [pair, amount] : m_kerning) {
        amount *= pointsPerPixel;
    }
}

// A null result can also come from an index in range, when the file listed no page with that id.
Texture* BitmapFont::getPage(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_pages.size()) {
        return nullptr;
    }
    return m_pages[static_cast<size_t>(index)].get();
}

// The pointer leads into the font's own table and is good only as long as the font lives.
const BitmapFont::Glyph* BitmapFont::findGlyph(char32_t codePoint) const {
    auto it = m_glyphs.find(codePoint);
    if (it != m_glyphs.end()) {
        return &it->second;
    }
    // `insert` reports true only for a code point not yet in the set, which limits the log to one
    // line each. The set is mutable because this lookup is const.
    if (m_reportedMissing.insert(codePoint).second) {
        log::warn("font", "%s has no glyph for U+%04X \"%s\"", m_file.c_str(),
                  static_cast<unsigned>(codePoint), Utf8::encode(std::u32string(1, codePoint)).c_str());
    }
    return nullptr;
}

float BitmapFont::getKerning(char32_t first, char32_t second) const {
    // Spares fonts without kerning a hash lookup for each character.
    if (m_kerning.empty()) {
        return 0;
    }
    auto it = m_kerning.find(pairKey(first, second));
    return it == m_kerning.end() ? 0 : it->second;
}

} // namespace engine
