#include "engine/base/RealText.h"

#include <cctype>
#include <cmath>
#include <iomanip>
#include <limits>
#include <locale>
#include <optional>
#include <sstream>

namespace engine {
namespace {

/// `value` printed in the C locale with `digits` after the point, in the given notation.
std::string print(double value, int digits, std::ios_base::fmtflags notation) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.setf(notation, std::ios_base::floatfield);
    out << std::setprecision(digits) << value;
    return out.str();
}

/// The number `text` holds, read in the C locale; nothing when it is out of range.
std::optional<double> readExactly(std::string_view text) {
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    return in.fail() ? std::nullopt : std::optional<double>(value);
}

bool startsWithWord(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) {
        return false;
    }
    for (size_t i = 0; i < word.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string RealText::shortest(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    // The fewest significant digits that read back as the same value.
    int digits = 1;
    std::string scientific;
    for (; digits <= std::numeric_limits<double>::max_digits10; ++digits) {
        scientific = print(value, digits - 1, std::ios_base::scientific);
        if (readExactly(scientific) == value) {
            break;
        }
    }
    // Those digits without an exponent: as many decimals as reach the last significant digit.
    int exponent = std::stoi(scientific.substr(scientific.find('e') + 1));
    std::string plain = print(value, std::max(0, digits - 1 - exponent), std::ios_base::fixed);
    // iostreams write exponents with at least two digits, as std::to_chars does.
    return plain.size() <= scientific.size() ? plain : scientific;
}

double RealText::parse(std::string_view text, size_t* length) {
    size_t i = 0;
    bool negative = i < text.size() && text[i] == '-';
    if (negative) {
        ++i;
    }
    std::string_view rest = text.substr(i);
    for (std::string_view word : {"infinity", "inf", "nan"}) {
        if (startsWithWord(rest, word)) {
            if (length) {
                *length = i + word.size();
            }
            double special = word == "nan" ? std::numeric_limits<double>::quiet_NaN()
                                           : std::numeric_limits<double>::infinity();
            return negative ? -special : special;
        }
    }
    auto digits = [&] {
        size_t first = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
        return i - first;
    };
    size_t whole = digits();
    size_t fraction = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        fraction = digits();
    }
    if (whole + fraction == 0) {
        if (length) {
            *length = 0;
        }
        return 0;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t mark = i++;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        if (digits() == 0) {
            i = mark;
        }
    }
    if (length) {
        *length = i;
    }
    // Out of range, as for std::from_chars: 0.
    return readExactly(text.substr(0, i)).value_or(0);
}

} // namespace engine
