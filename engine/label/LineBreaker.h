#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Splits a text into lines: at every "\n", and, with a maximum width, wherever a line would grow
/// wider. Lines break after spaces, and between two characters of text written without spaces
/// (kana, kanji, full-width forms), but not before closing punctuation such as "。" or "」" nor
/// after opening brackets; a word wider than the maximum breaks between its characters. Spaces
/// at the end of a wrapped line are dropped, and so are those that would start the next one.
class LineBreaker {
public:
    /// The width of a run of characters, in points.
    using Measure = std::function<float(std::u32string_view)>;

    /// The lines of `text`; `maxWidth` 0 or less only breaks at "\n". An empty text has no line.
    static std::vector<std::u32string> breakLines(std::u32string_view text, float maxWidth,
                                                  const Measure& measure);
};

} // namespace engine
