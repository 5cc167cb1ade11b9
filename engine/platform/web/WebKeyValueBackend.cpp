/*
 * Stores typed values as tagged strings in a string-only storage area and converts them when they
 * are read as another kind. A read fetches the encoded string, decodes it into an `Entry` and asks
 * that for the wanted kind; the setters encode their value and pass it to `write`. Between
 * `beginBatch` and `commitBatch` writes and removals gather in the pending map, which reads
 * consult before the area, so a batch sees its own changes. The commit applies them and restores
 * the earlier values if one is refused.
 */
#include "engine/platform/web/WebKeyValueBackend.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

constexpr const char* TAG = "store";
constexpr const char* INTEGER_TAG = "i:";
constexpr const char* REAL_TAG = "r:";
constexpr const char* TEXT_TAG = "t:";
// The length of each tag above; `decode` splits the stored string at this point, so a tag of
// another length would not be recognised.
constexpr size_t TAG_LENGTH = 2;

// Limits instead of wrapping round: 3000000000 becomes 2147483647.
int clampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

int64_t realToInteger(double value) {
    // SQLite truncates towards zero and holds the result within 64 bits.
    if (std::isnan(value)) {
        return 0;
    }
    // The bound is 2^63 as a double, one more than INT64_MAX, which a double cannot hold exactly.
    // Casting a value outside the range, or NaN, would be undefined, hence the checks before the
    // cast.
    if (value >= 9.2233720368547758e18) {
        return INT64_MAX;
    }
    if (value <= -9.2233720368547758e18) {
        return INT64_MIN;
    }
    return static_cast<int64_t>(value);
}

/// The length of the number SQLite would read at the start of `text` (after spaces): a sign,
/// digits and, for reals, a fraction and an exponent. 0 when there is none.
size_t leadingNumberLength(const std::string& text, size_t start, bool real) {
    size_t i = start;
    auto digits = [&] {
        size_t first = i;
        // The cast matters because `isdigit` is undefined for negative values, and a stored text
        // may hold any bytes.
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
        return i - first;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    size_t whole = digits();
    size_t fraction = 0;
    if (real && i < text.size() && text[i] == '.') {
        ++i;
        fraction = digits();
    }
    // A lone sign or point is no number, while "5." and ".5" both are, as one digit on either side
    // is enough.
    if (whole + fraction == 0) {
        return 0;
    }
    if (real && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t mark = i++;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        // An exponent mark without digits is not part of the number: "12e+" goes back to the mark
        // and gives length 2.
        if (digits() == 0) {
            i = mark;
        }
    }
    return i - start;
}

// Returns the text's size when it holds nothing but spaces; the number length found from there is
// 0.
size_t skipSpaces(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    return i;
}

// Reads the leading whole number and ignores the rest: " 42abc" gives 42, "2.9" gives 2 and "1e3"
// gives 1.
int64_t textToInteger(const std::string& text) {
    size_t start = skipSpaces(text);
    size_t length = leadingNumberLength(text, start, false);
    if (length == 0) {
        return 0;
    }
    // strtoll saturates at the 64-bit limits, as SQLite does.
    return std::strtoll(text.substr(start, length).c_str(), nullptr, 10);
}

// Only the measured part reaches `strtod`, which would otherwise also accept hexadecimal numbers,
// "inf" and "nan". So "0x10" reads as 0, not 16.
double textToReal(const std::string& text) {
    size_t start = skipSpaces(text);
    size_t length = leadingNumberLength(text, start, true);
    return length == 0 ? 0.0 : std::strtod(text.substr(start, length).c_str(), nullptr);
}

/// A real as SQLite writes it as text: 15 significant digits, and ".0" on whole numbers.
std::string realToText(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    std::string text = buffer;
    // 3 becomes "3.0", while "2.5" and "1e+20" already look like reals. Infinity and NaN are kept
    // from getting the suffix.
    if (std::isfinite(value) && text.find_first_of(".eE") == std::string::npos) {
        text += ".0";
    }
    return text;
}

} // namespace

/// One stored value with its kind.
struct WebKeyValueBackend::Entry {
    enum class Kind { Integer, Real, Text };
    Kind kind = Kind::Integer;
    int64_t integer = 0;
    double real = 0;
    std::string text;

    /// Nothing for values this backend did not write.
    static std::optional<Entry> decode(const std::string& stored) {
        std::string tag = stored.substr(0, TAG_LENGTH);
        // `substr` throws when its start lies beyond the end, so the start is limited for strings
        // shorter than a tag.
        std::string body = stored.substr(std::min(stored.size(), TAG_LENGTH));
        Entry entry;
        char* end = nullptr;
        // Any body is a valid text, the empty one included, so it skips the number check below.
        if (tag == TEXT_TAG) {
            entry.kind = Kind::Text;
            entry.text = std::move(body);
            return entry;
        }
        if (tag == INTEGER_TAG) {
            entry.kind = Kind::Integer;
            entry.integer = std::strtoll(body.c_str(), &end, 10);
        } else if (tag == REAL_TAG) {
            entry.kind = Kind::Real;
            entry.real = std::strtod(body.c_str(), &end);
        } else {
            return std::nullopt;
        }
        // The number must fill the whole body: "i:" and "i:12x" are both rejected as not written
        // by this backend.
        if (body.empty() || *end != '\0') {
            return std::nullopt;
        }
        return entry;
    }

    int64_t asInteger() const {
        switch (kind) {
        case Kind::Integer:
            return integer;
        case Kind::Real:
            return realToInteger(real);
        case Kind::Text:
            return textToInteger(text);
        }
        return 0;
    }

    double asReal() const {
        switch (kind) {
        case Kind::Integer:
            return static_cast<double>(integer);
        case Kind::Real:
            return real;
        case Kind::Text:
            return textToReal(text);
        }
        return 0;
    }

    std::string asText() const {
        switch (kind) {
        case Kind::Integer:
            return std::to_string(integer);
        case Kind::Real:
            return realToText(real);
        case Kind::Text:
            return text;
        }
        return {};
    }
};

// Takes ownership of the area, which must not be null, as it is used without a check.
WebKeyValueBackend::WebKeyValueBackend(std::unique_ptr<StorageArea> area) : m_area(std::move(area)) {}

bool WebKeyValueBackend::isPersistent() const {
    return m_area->isPersistent();
}

std::optional<std::string> WebKeyValueBackend::stored(const std::string& key) {
    // A pending removal is found here too and returns nothing, which hides the value the area
    // still holds.
    if (auto pending = m_pending.find(key); m_inBatch && pending != m_pending.end()) {
        return pending->second;
    }
    return m_area->get(key);
}

// A missing key and an entry that does not decode look the same to the callers: both give nothing.
std::optional<WebKeyValueBackend::Entry> WebKeyValueBackend::read(const std::string& key) {
    std::optional<std::string> value = stored(key);
    return value ? Entry::decode(*value) : std::nullopt;
}

// A refused write is only logged; the setters do not tell their caller.
void WebKeyValueBackend::write(const std::string& key, const std::string& encoded) {
    if (m_inBatch) {
        m_pending[key] = encoded;
    } else if (!m_area->set(key, encoded)) {
        log::error(TAG, "cannot save %s: the browser refused it (storage full or turned off)", key.c_str());
    }
}

void WebKeyValueBackend::beginBatch() {
    m_inBatch = true;
    m_pending.clear();
}

void WebKeyValueBackend::commitBatch() {
    m_inBatch = false;
    // The browser's storage has no transactions: the old values are kept, so that a write the
    // browser refuses half-way can be taken back and the batch saves all or nothing.
    std::map<std::string, std::optional<std::string>> before;
    // Every old value is taken before the first write, since the loop below may already have
    // replaced some when a later one is refused.
    for (const auto& [key, value] : m_pending) {
        before[key] = m_area->get(key);
    }
    bool saved = true;
    for (const auto& [key, value] : m_pending) {
        if (value) {
            saved = m_area->set(key, *value);
        } else {
            m_area->remove(key);
        }
        if (!saved) {
            log::error(TAG,
                       "cannot save a batch of writes: the browser refused %s (storage full or turned off); "
                       "none of them is kept",
                       key.c_str());
            break;
        }
    }
    // Keys that had no value before are removed again. If a batch changes `a` from 1 to 2 and adds
    // `b`, and `b` is refused, `a` returns to 1 and `b` stays absent. Keys not yet reached just
    // get their own value again.
    if (!saved) {
        for (const auto& [key, value] : before) {
            if (value) {
                m_area->set(key, *value);
            } else {
                m_area->remove(key);
            }
        }
    }
    m_pending.clear();
}

std::optional<int> WebKeyValueBackend::getInt(const std::string& key) {
    std::optional<Entry> entry = read(key);
    return entry ? std::optional<int>(clampToInt(entry->asInteger())) : std::nullopt;
}

std::optional<float> WebKeyValueBackend::getFloat(const std::string& key) {
    std::optional<Entry> entry = read(key);
    return entry ? std::optional<float>(static_cast<float>(entry->asReal())) : std::nullopt;
}

// Goes through the real value, so a stored 0.5 is true, although read as an integer it would be 0.
// A text without a leading number is false.
std::optional<bool> WebKeyValueBackend::getBool(const std::string& key) {
    std::optional<Entry> entry = read(key);
    return entry ? std::optional<bool>(entry->asReal() != 0.0) : std::nullopt;
}

std::optional<std::string> WebKeyValueBackend::getString(const std::string& key) {
    std::optional<Entry> entry = read(key);
    return entry ? std::optional<std::string>(entry->asText()) : std::nullopt;
}

void WebKeyValueBackend::setInt(const std::string& key, int value) {
    write(key, INTEGER_TAG + std::to_string(value));
}

void WebKeyValueBackend::setFloat(const std::string& key, float value) {
    // 17 digits give the double back exactly, so the float read back is the one written.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", static_cast<double>(value));
    write(key, REAL_TAG + std::string(buffer));
}

// Booleans have no kind of their own: they are stored as the integers 1 and 0 and can be read back
// as such.
void WebKeyValueBackend::setBool(const std::string& key, bool value) {
    setInt(key, value ? 1 : 0);
}

// The bytes follow the tag unescaped. Only the first tag is looked at, so the text "i:5" is stored
// as "t:i:5" and stays a text.
void WebKeyValueBackend::setString(const std::string& key, const std::string& bytes) {
    write(key, TEXT_TAG + bytes);
}

void WebKeyValueBackend::removeKey(const std::string& key) {
    // Leaves alone the area's entries that this backend did not write. A key set earlier in the
    // same batch is found and its pending value replaced by a removal.
    if (!read(key)) {
        return;
    }
    if (m_inBatch) {
        m_pending[key] = std::nullopt;
    } else {
        m_area->remove(key);
    }
}

bool WebKeyValueBackend::hasKey(const std::string& key) {
    return read(key).has_value();
}

std::vector<std::string> WebKeyValueBackend::getKeys() {
    std::vector<std::string> candidates = m_area->keys();
    // Adds the keys a running batch has touched; outside a batch the map is empty.
    for (const auto& [key, value] : m_pending) {
        candidates.push_back(key);
    }
    // `unique` drops only neighbouring duplicates, so it needs the sorted order, which is also the
    // order returned.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    std::vector<std::string> keys;
    for (std::string& key : candidates) {
        // Drops foreign entries as well as keys that the running batch has removed but the area
        // still lists.
        if (read(key)) {
            keys.push_back(std::move(key));
        }
    }
    return keys;
}

} // namespace engine
