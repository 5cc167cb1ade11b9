/*
 * Breaks text into lines greedily. breakLines cuts at newlines and, with a positive width, hands
 * each paragraph to wrapParagraph, which splits it into pieces at the permitted breaks and adds
 * pieces to a line for as long as it fits. The character tests at the top decide where a break is
 * permitted, and the caller's measure function decides what fits, so nothing here depends on a
 * font.
 */
#include "engine/label/LineBreaker.h"

#include <algorithm>

namespace engine {
namespace {

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

/// Scripts written without spaces between words: a line may break around any of their characters.
bool breaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

/// Characters that must not begin a line (Japanese line-breaking rules, the common subset).
bool mustNotStartLine(char32_t c) {
    static constexpr std::u32string_view CLOSING =
        U"、。，．・：；？！ー」』）】〕〉》”’ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々…‥!?.,)]}";
    return CLOSING.find(c) != std::u32string_view::npos;
}

/// Characters that must not end a line.
bool mustNotEndLine(char32_t c) {
    static constexpr std::u32string_view OPENING = U"「『（【〔〈《“‘([{";
    return OPENING.find(c) != std::u32string_view::npos;
}

/// True when a line may break between `before` and `after`.
bool canBreakBetween(char32_t before, char32_t after) {
    // The two prohibitions come first so that they override every permission below: no break falls
    // before a "," even when a space precedes it.
    if (mustNotStartLine(after) || mustNotEndLine(before)) {
        return false;
    }
    // The break falls after the last space of a run, not inside it, so "a  b" can break only
    // before "b".
    if (isSpace(before) && !isSpace(after)) {
        return true;
    }
    return !isSpace(after) && (breaksAnywhere(before) || breaksAnywhere(after));
}

std::u32string trimEnd(std::u32string_view text) {
    size_t end = text.size();
    while (end > 0 && isSpace(text[end - 1])) {
        --end;
    }
    return std::u32string(text.substr(0, end));
}

std::u32string_view trimStart(std::u32string_view text) {
    size_t start = 0;
    while (start < text.size() && isSpace(text[start])) {
        ++start;
    }
    return text.substr(start);
}

/// Pieces between break opportunities; each keeps its trailing spaces.
std::vector<std::u32string_view> splitAtBreaks(std::u32string_view paragraph) {
    // Joined together, the pieces give back the whole paragraph: "ab cd" becomes "ab " and "cd".
    // An empty paragraph has no pieces.
    std::vector<std::u32string_view> pieces;
    size_t start = 0;
    for (size_t i = 1; i < paragraph.size(); ++i) {
        if (canBreakBetween(paragraph[i - 1], paragraph[i])) {
            pieces.push_back(paragraph.substr(start, i - start));
            start = i;
        }
    }
    if (start < paragraph.size()) {
        pieces.push_back(paragraph.substr(start));
    }
    return pieces;
}

void wrapParagraph(std::u32string_view paragraph, float maxWidth, const LineBreaker::Measure& measure,
                   std::vector<std::u32string>& lines) {
    std::u32string line;
    // Trailing spaces do not count towards the width, so a word that just fits is not pushed to
    // the next line by the space after it.
    auto fits = [&](std::u32string_view text) { return measure(trimEnd(text)) <= maxWidth; };
    for (std::u32string_view piece : splitAtBreaks(paragraph)) {
        std::u32string candidate = line + std::u32string(piece);
        if (fits(candidate)) {
            line = std::move(candidate);
            continue;
        }
        // With a width of 5 and characters of width 1, "ab cd ef" fills a line with "ab cd ";
        // adding "ef" makes 8, so "ab cd" is stored and "ef" starts the next line.
        if (!trimEnd(line).empty()) {
            lines.push_back(trimEnd(line));
            line.clear();
            piece = trimStart(piece);
            if (fits(piece)) {
                line = std::u32string(piece);
                continue;
            }
        }
        // A piece wider than a whole line is broken between its characters.
        for (char32_t c : piece) {
            std::u32string longer = line + c;
            // The first visible character of a line is accepted even if it is too wide, so every
            // stored line holds something and the loop cannot stall. At a width of 3, "abcdefg"
            // gives "abc" and "def", and "g" stays in line for the next piece to join.
            if (!fits(longer) && !trimEnd(line).empty()) {
                lines.push_back(trimEnd(line));
                line.clear();
                if (isSpace(c)) {
                    continue;
                }
                longer = std::u32string(1, c);
            }
            line = std::move(longer);
        }
    }
    // This runs for an empty paragraph too, which keeps blank lines: "a\n\nb" gives three lines.
    lines.push_back(trimEnd(line));
}

} // namespace

std::vector<std::u32string> LineBreaker::breakLines(std::u32string_view text, float maxWidth,
                                                    const Measure& measure) {
    std::vector<std::u32string> lines;
    if (text.empty()) {
        return lines;
    }
    size_t start = 0;
    while (true) {
        // find returns npos after the last newline; std::min turns that into the end of the text.
        size_t end = std::min(text.find(U'\n', start), text.size());
        std::u32string_view paragraph = text.substr(start, end - start);
        if (maxWidth > 0) {
            wrapParagraph(paragraph, maxWidth, measure, lines);
        } else {
            // Without wrapping, spaces at the ends of a line are kept.
            lines.emplace_back(paragraph);
        }
        // A text that ends in a newline goes round once more with an empty paragraph, so "a\n"
        // gives "a" and an empty line.
        if (end == text.size()) {
            break;
        }
        start = end + 1;
    }
    return lines;
}

} // namespace engine
