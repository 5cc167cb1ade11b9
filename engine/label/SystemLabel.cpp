/*
 * Turns a string into a texture in two stages. The first, refresh, looks up and opens the font,
 * wraps and cuts the text and sets the content size; the second, getTexture, renders the lines
 * into one picture when draw or another caller asks for it. Setters that can change the layout run
 * the first stage at once, while colour and alignment setters just mark the picture dirty. Font
 * paths, fallback names and the missing-letter handler are shared by all labels, and a generation
 * counter tells a label that its font files have changed since it was measured.
 */
#include "engine/label/SystemLabel.h"

#include "engine/base/Log.h"
#include "engine/label/FallbackFont.h"
#include "engine/label/LineBreaker.h"
#include "engine/label/TrueTypeFont.h"
#include "engine/label/Utf8.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>

namespace engine {
namespace {

/// The largest picture a label renders (pixels per side); larger dimensions are surely a mistake.
constexpr int MAX_PICTURE_SIDE = 4096;

/// `line` as it fits in `maxWidth` points (0: any width): cut after as many characters as fit
/// with "…" behind them. `measure` gives a run's width in points.
template <typename Measure>
std::u32string cutToWidth(const std::u32string& line, float maxWidth, const Measure& measure) {
    // Widths of 10 points a character and a maximum of 35 turn "ABCDE" into "AB…": "ABCD…" is 50
    // wide, "ABC…" 40 and "AB…" 30.
    if (maxWidth <= 0 || measure(line) <= maxWidth) {
        return line;
    }
    constexpr char32_t ELLIPSIS = U'\u2026';
    std::u32string cut = line;
    // The whole line is known not to fit, so one character goes before the first measurement. When
    // no character fits beside it, the ellipsis is returned alone, whatever its own width.
    do {
        cut.pop_back();
    } while (!cut.empty() && measure(cut + ELLIPSIS) > maxWidth);
    return cut + ELLIPSIS;
}

/// Installed fonts used when the game ships none of the requested name: Japanese first, since
/// most of the game's texts are Japanese and these fonts also hold Latin letters.
constexpr const char* INSTALLED_FONTS[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

/// Installed fonts for the characters a label's font lacks: Hangul and Chinese, then symbols and
/// emoji (in black and white), then the Latin, Greek and Cyrillic of DejaVu.
constexpr const char* INSTALLED_FALLBACK_FONTS[] = {
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
    "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

bool isFile(const std::string& path) {
    // With an error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

/// Font files found by font name.
std::map<std::string, std::string>& foundFontFiles() {
    // Names without a file are stored too, with an empty path.
    static std::map<std::string, std::string> found;
    return found;
}

// The names are the setting and the files are derived from it, so only the files are dropped when
// fonts change. Unset files mean "not looked up yet"; an empty list means that nothing was found.
struct FallbackFonts {
    std::vector<std::string> names;
    /// The files, once looked up.
    std::optional<std::vector<std::string>> files;
};

FallbackFonts& fallbackFonts() {
    static FallbackFonts fonts;
    return fonts;
}

std::function<void()>& missingLetterHandler() {
    static std::function<void()> handler;
    return handler;
}

/// Counts the changes of the font files, so that every label knows when to measure again.
unsigned& fontGeneration() {
    static unsigned generation = 0;
    return generation;
}

/// The font file the game ships for `fontName` under "fonts/", or "".
std::string shippedFontFile(const std::string& fontName) {
    FileUtils& files = FileUtils::instance();
    // The first extension with a file wins, so a ".ttf" hides an ".otf" of the same name.
    for (const char* extension : {".ttf", ".otf", ".ttc"}) {
        std::string path = files.fullPathForFilename("fonts/" + fontName + extension);
        if (!path.empty()) {
            return path;
        }
    }
    return "";
}

/// The font of `file` at `pixelSize`, drawing what it lacks with the fallback fonts.
std::shared_ptr<TrueTypeFont> openWithFallbacks(const std::string& file, int pixelSize) {
    std::shared_ptr<TrueTypeFont> main = TrueTypeFont::open(file, pixelSize);
    if (!main) {
        return nullptr;
    }
    std::vector<std::shared_ptr<TrueTypeFont>> fallbacks;
    for (const std::string& fallback : SystemLabel::getFallbackFontFiles()) {
        // The main font is asked first anyway, so listing it again as a fallback would add
        // nothing.
        if (fallback != file) {
            fallbacks.push_back(TrueTypeFont::open(fallback, pixelSize));
        }
    }
    // Without fallbacks the label shares the registry's font directly; otherwise each call makes a
    // wrapper of its own around the shared fonts.
    return fallbacks.empty() ? main : std::make_shared<FallbackFont>(main, std::move(fallbacks));
}

} // namespace

SystemLabel* SystemLabel::create(const std::string& text, const std::string& fontName, float fontSize,
                                 const Size& dimensions, TextHAlignment hAlignment,
                                 TextVAlignment vAlignment) {
    auto* label = new SystemLabel();
    return autoreleaseOrDelete(
        label, label->initWithFont(text, fontName, fontSize, dimensions, hAlignment, vAlignment));
}

SystemLabel::SystemLabel() {
    setAnchorPoint({0.5f, 0.5f});
}

SystemLabel::~SystemLabel() = default;

// Stores the fields directly instead of through the setters, so the text is measured once, with
// all of them in place. A missing font does not make this fail; the label is then just empty.
bool SystemLabel::initWithFont(const std::string& text, const std::string& fontName, float fontSize,
                               const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Node::init()) {
        return false;
    }
    m_text = text;
    m_fontName = fontName;
    m_fontSize = fontSize;
    m_dimensions = dimensions;
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    refresh();
    return true;
}

// Tries the remembered result, then the shipped fonts, then the name as a file, then the installed
// fonts. "Foo.ttf" is thus first sought as "fonts/Foo.ttf.ttf" and only then as "Foo.ttf".
std::string SystemLabel::findFontFile(const std::string& fontName) {
    std::map<std::string, std::string>& found = foundFontFiles();
    if (auto it = found.find(fontName); it != found.end()) {
        return it->second;
    }
    std::string path = shippedFontFile(fontName);
    FileUtils& files = FileUtils::instance();
    if (path.empty()) {
        // A name that is itself a font file.
        std::string extension = std::filesystem::path(fontName).extension().string();
        if (extension == ".ttf" || extension == ".otf" || extension == ".ttc") {
            path = files.fullPathForFilename(fontName);
        }
    }
    // Does nothing when a path was found above; otherwise the first installed font in the list
    // wins.
    for (const char* installed : INSTALLED_FONTS) {
        if (!path.empty()) {
            break;
        }
        if (isFile(installed)) {
            path = installed;
        }
    }
    if (path.empty()) {
        log::error("font", "no font file for \"%s\" and no installed fallback font", fontName.c_str());
    }
    // An empty path is remembered as well, so a name without a font logs its error once, not at
    // every refresh.
    found[fontName] = path;
    return path;
}

// Labels keep the font they hold until their next refresh, since the generation is left alone
// here.
void SystemLabel::forgetFontFiles() {
    foundFontFiles().clear();
    fallbackFonts().files.reset();
}

void SystemLabel::setFallbackFonts(std::vector<std::string> fontNames) {
    fallbackFonts().names = std::move(fontNames);
    fallbackFonts().files.reset();
}

// The list is built on first use and returned as a copy, which a later change of the fallback
// fonts does not touch.
std::vector<std::string> SystemLabel::getFallbackFontFiles() {
    FallbackFonts& fonts = fallbackFonts();
    if (!fonts.files) {
        std::vector<std::string> files;
        for (const std::string& name : fonts.names) {
            if (std::string path = shippedFontFile(name); !path.empty()) {
                files.push_back(path);
            }
        }
        for (const char* installed : INSTALLED_FALLBACK_FONTS) {
            if (isFile(installed)) {
                files.emplace_back(installed);
            }
        }
        fonts.files = std::move(files);
    }
    return *fonts.files;
}

void SystemLabel::setMissingLetterHandler(std::function<void()> handler) {
    missingLetterHandler() = std::move(handler);
}

// Paths and open fonts are both forgotten before a label can refresh; with either one kept, it
// could get its old font back. Labels are not visited here: each compares generations in
// getTexture.
void SystemLabel::fontFilesChanged() {
    forgetFontFiles();
    TrueTypeFont::forgetOpenFonts();
    ++fontGeneration();
}

void SystemLabel::setString(const std::string& text) {
    // Setting the same text again costs no font lookup or measurement.
    if (text == m_text) {
        return;
    }
    m_text = text;
    refresh();
}

void SystemLabel::setFontName(const std::string& fontName) {
    m_fontName = fontName;
    refresh();
}

void SystemLabel::setFontSize(float size) {
    m_fontSize = size;
    refresh();
}

void SystemLabel::setTextColor(const Color4B& color) {
    // Colour changes no widths, so the lines and the content size stay valid.
    m_textColor = color;
    m_pictureDirty = true;
}

void SystemLabel::enableOutline(const Color4B& color, int width) {
    m_outlineColor = color;
    // A negative width counts as no outline. The outline is part of the measured width and the
    // line skip, so the text must be laid out again.
    m_outlineWidth = std::max(width, 0);
    refresh();
}

void SystemLabel::disableOutline() {
    m_outlineWidth = 0;
    refresh();
}

void SystemLabel::setDimensions(const Size& dimensions) {
    m_dimensions = dimensions;
    refresh();
}

void SystemLabel::setMaxLineWidth(float width) {
    // A negative width becomes 0, which means no limit.
    m_maxLineWidth = std::max(width, 0.0f);
    refresh();
}

void SystemLabel::setHorizontalAlignment(TextHAlignment alignment) {
    // Alignment only moves finished lines within the picture, so nothing is measured again.
    m_hAlignment = alignment;
    m_pictureDirty = true;
}

void SystemLabel::setVerticalAlignment(TextVAlignment alignment) {
    m_vAlignment = alignment;
    m_pictureDirty = true;
}

// Everything derived is reset first, so a label whose font cannot be opened, or whose text is
// empty, ends with no lines and a text size of zero.
void SystemLabel::refresh() {
    m_pictureDirty = true;
    // Taken before the missing-letter handler can run: if the handler calls fontFilesChanged, the
    // generations differ and the next getTexture refreshes again.
    m_fontGeneration = fontGeneration();
    m_lines.clear();
    m_textSize = {};
    // Dense screens get the text rendered at their picture density, so it is as sharp as the pictures.
    m_density = static_cast<float>(FileUtils::instance().getPictureDensity());
    std::string file = findFontFile(m_fontName);
    // The font is opened in pixels, so size 12 at density 2 opens it at 24.
    m_font = file.empty() ? nullptr
                          : openWithFallbacks(file, static_cast<int>(std::lround(m_fontSize * m_density)));
    if (m_font && !m_text.empty()) {
        const TrueTypeFont& font = *m_font;
        int outline = outlinePixels();
        float density = m_density;
        // The font measures in pixels but the layout is in points: 48 pixels at density 2 are 24
        // points.
        auto measure = [&font, outline, density](std::u32string_view run) {
            return static_cast<float>(font.measureWidth(Utf8::encode(run), outline)) / density;
        };
        float width = 0;
        // Wrapping to the dimensions comes first, then each resulting line is cut to the maximum
        // line width. The lines own their characters, so the decoded text need not outlive the
        // call.
        for (const std::u32string& line :
             LineBreaker::breakLines(Utf8::decode(m_text), m_dimensions.width, measure)) {
            std::u32string shown = cutToWidth(line, m_maxLineWidth, measure);
            m_lines.push_back(Utf8::encode(shown));
            width = std::max(width, measure(shown));
        }
        // Three lines with a skip of 30 pixels at density 2 are 90 / 2 = 45 points high.
        m_textSize = {width,
                      static_cast<float>(font.getLineSkip(outline) * static_cast<int>(m_lines.size())) /
                          m_density};
    }
    // Each axis is decided separately: dimensions of {200, 0} give a width of 200 and the height
    // of the text.
    setContentSize({m_dimensions.width > 0 ? m_dimensions.width : m_textSize.width,
                    m_dimensions.height > 0 ? m_dimensions.height : m_textSize.height});
    reportMissingLetters();
}

void SystemLabel::reportMissingLetters() const {
    const std::function<void()>& handler = missingLetterHandler();
    if (!handler || !m_font) {
        return;
    }
    // Stops at the first missing letter, so the handler runs at most once per refresh.
    for (char32_t letter : Utf8::decode(m_text)) {
        // Line breaks and other control characters are not drawn.
        if (letter >= U' ' && !m_font->hasGlyph(letter)) {
            handler();
            return;
        }
    }
}

int SystemLabel::outlinePixels() const {
    // Halves round away from zero: 1 point at density 1.5 becomes 2 pixels.
    return static_cast<int>(std::lround(static_cast<float>(m_outlineWidth) * m_density));
}

Texture* SystemLabel::getTexture() {
    // Must come before the dirty check, because refresh is what marks the picture dirty after a
    // change of font files.
    if (m_fontGeneration != fontGeneration()) {
        refresh();
    }
    if (!m_pictureDirty) {
        return m_texture.get();
    }
    // Cleared before the outcome is known, so a label with nothing to draw is not tried again at
    // every frame.
    m_pictureDirty = false;
    // The picture is in pixels of the label's density.
    Size size = getContentSize() * m_density;
    if (size.width > MAX_PICTURE_SIDE || size.height > MAX_PICTURE_SIDE) {
        log::warn("font", "a system-font label of %g × %g pixels is too large to draw; it is cut to %d × %d",
                  size.width, size.height, MAX_PICTURE_SIDE, MAX_PICTURE_SIDE);
    }
    // Rounded up so that a fraction of a pixel does not cost the last column: 50.25 becomes 51.
    // Clamping first keeps the result within 0 to 4096.
    int width =
        static_cast<int>(std::ceil(std::clamp(size.width, 0.0f, static_cast<float>(MAX_PICTURE_SIDE))));
    int height =
        static_cast<int>(std::ceil(std::clamp(size.height, 0.0f, static_cast<float>(MAX_PICTURE_SIDE))));
    if (!m_font || m_lines.empty() || width <= 0 || height <= 0) {
        // Drops the old picture, which would otherwise still show the previous text.
        m_texture = nullptr;
        return nullptr;
    }
    TrueTypeFont::Picture canvas;
    canvas.width = width;
    canvas.height = height;
    // Zeroes make the canvas transparent. At the largest size it takes 4096 × 4096 × 4 bytes, or
    // 64 MiB.
    canvas.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    int outline = outlinePixels();
    int lineSkip = m_font->getLineSkip(outline);
    float textHeight = m_textSize.height * m_density;
    // With a box 100 pixels high and text of 60, the top is 0, 20 or 40. Text taller than the box
    // gives a negative top when centred or at the bottom.
    float top = m_vAlignment == TextVAlignment::Top      ? 0
                : m_vAlignment == TextVAlignment::Center ? (size.height - textHeight) * 0.5f
                                                         : size.height - textHeight;
    for (size_t row = 0; row < m_lines.size(); ++row) {
        TrueTypeFont::Picture line = m_font->render(m_lines[row], m_textColor, outline, m_outlineColor);
        // Negative when the line is wider than the label: 100 − 120 = −20 starts a centred line at
        // −10 and a right-aligned one at −20.
        float slack = size.width - static_cast<float>(line.width);
        float left = m_hAlignment == TextHAlignment::Left     ? 0
                     : m_hAlignment == TextHAlignment::Center ? slack * 0.5f
                                                              : slack;
        int x = static_cast<int>(std::lround(left));
        // The position comes from the row number, not from the pictures' heights, so a blank line
        // still takes up its space.
        int y = static_cast<int>(std::lround(top)) + lineSkip * static_cast<int>(row);
        for (int r = 0; r < line.height; ++r) {
            int targetRow = y + r;
            // Parts of a line that fall outside the canvas are skipped, as writing them would run
            // past the buffer or into another row.
            if (targetRow < 0 || targetRow >= height) {
                continue;
            }
            for (int c = 0; c < line.width; ++c) {
                int targetColumn = x + c;
                if (targetColumn < 0 || targetColumn >= width) {
                    continue;
                }
                const uint8_t* src = &line.rgba[(static_cast<size_t>(r) * line.width + c) * 4];
                uint8_t* dst = &canvas.rgba[(static_cast<size_t>(targetRow) * width + targetColumn) * 4];
                // Lines do not overlap much; where they do, the later line's opaque pixels win.
                if (src[3] >= dst[3]) {
                    std::copy(src, src + 4, dst);
                }
            }
        }
    }
    // updatePixels takes no density, so the texture is reused only while the density is unchanged.
    if (m_texture && m_texture->getDensity() == m_density) {
        m_texture->updatePixels(width, height, std::move(canvas.rgba));
    } else {
        m_texture = Texture::createFromPixels(width, height, std::move(canvas.rgba), m_density);
    }
    return m_texture.get();
}

void SystemLabel::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // Comes before the content size is read, since it may refresh the label and change that size.
    Texture* texture = getTexture();
    if (texture == nullptr) {
        return;
    }
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    if (color.a == 0) {
        return;
    }
    // The quad takes the texture's size, not the label's: the picture was rounded up to whole
    // pixels or cut at the limit, and would be stretched otherwise.
    float w = texture->getContentSize().width;
    float h = texture->getContentSize().height;
    Size size = getContentSize();
    // The picture's top-left corner sits on the content's top-left corner.
    float bottom = size.height - h;
    Quad quad;
    // Corners run bottom left, bottom right, top left, top right. Node y grows upwards while the
    // picture's first row is its top, so v is 1 at the bottom.
    quad.corners[0] = {nodeToWorld.apply({0, bottom}), {0, 1}, color};
    quad.corners[1] = {nodeToWorld.apply({w, bottom}), {1, 1}, color};
    quad.corners[2] = {nodeToWorld.apply({0, size.height}), {0, 0}, color};
    quad.corners[3] = {nodeToWorld.apply({w, size.height}), {1, 0}, color};
    renderer.drawQuad(texture, quad);
}

} // namespace engine
