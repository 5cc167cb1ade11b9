/*
 * Converts the text of a layer's data element into exactly the requested number of 32-bit tile
 * ids. CSV is parsed straight to numbers; base64 is first turned into bytes, unpacked if
 * compressed, checked for length and then assembled into ids. Unpacking is left to one function
 * shared by the whole program, which has to be installed before the first compressed layer is
 * decoded. Each failure yields nothing, and decode adds a message for its caller.
 */
#include "engine/tiled/TileDataDecoder.h"

namespace engine {
namespace {

// A static inside a function is built on first use, so the inflater can be installed at any point
// of startup. It stays empty until setInflater is called.
TileDataDecoder::Inflater& installedInflater() {
    static TileDataDecoder::Inflater inflater;
    return inflater;
}

// Gives −1 for anything outside the alphabet. The padding sign is among those, so the caller must
// handle it first.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Any run of spaces, line breaks and commas counts as one separator. A trailing comma is therefore
// harmless, and an empty field adds no id but shows up as a wrong count at the end.
std::optional<std::vector<uint32_t>> decodeCsv(std::string_view text, size_t count, std::string& error) {
    std::vector<uint32_t> ids;
    ids.reserve(count);
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (isSpace(text[i]) || text[i] == ',')) {
            ++i;
        }
        if (i >= text.size()) {
            break;
        }
        uint64_t value = 0;
        size_t digits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            value = value * 10 + static_cast<uint64_t>(text[i] - '0');
            ++digits;
            ++i;
            // Tested after every digit, so the value never exceeds ten times the 32-bit limit plus
            // 9 and cannot overflow its 64 bits, however long the number is.
            if (value > 0xFFFFFFFFull) {
                error = "a tile id in the CSV data is too large";
                return std::nullopt;
            }
        }
        // Stops at characters such as a minus sign. Without this exit the loop would stay on the
        // same character forever.
        if (digits == 0) {
            error = std::string("unexpected character '") + text[i] + "' in the CSV data";
            return std::nullopt;
        }
        ids.push_back(static_cast<uint32_t>(value));
    }
    if (ids.size() != count) {
        error =
            "the CSV data holds " + std::to_string(ids.size()) + " tiles instead of " + std::to_string(count);
        return std::nullopt;
    }
    return ids;
}

} // namespace

std::optional<std::vector<uint8_t>> TileDataDecoder::decodeBase64(std::string_view text) {
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() * 3 / 4);
    uint32_t buffer = 0;
    int bits = 0;
    size_t symbols = 0;
    size_t padding = 0;
    for (char c : text) {
        if (isSpace(c)) {
            continue;
        }
        ++symbols;
        if (c == '=') {
            ++padding;
            continue;
        }
        int value = base64Value(c);
        // Once padding has begun, only more padding or whitespace may follow.
        if (value < 0 || padding > 0) {
            return std::nullopt;
        }
        // Old bits are never cleared; they shift out at the top, and only the lowest `bits` bits
        // are still pending. For "TQ==" the values 19 and 16 make 1232 with 12 bits, and 1232 >> 4
        // gives the byte 77; the 4 bits left over are dropped.
        buffer = (buffer << 6) | static_cast<uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<uint8_t>((buffer >> bits) & 0xFF));
        }
    }
    // Padding counts as symbols, so "TQ" without its two signs is refused. Empty text passes and
    // gives an empty list.
    if (symbols % 4 != 0 || padding > 2) {
        return std::nullopt;
    }
    return bytes;
}

void TileDataDecoder::setInflater(Inflater inflater) {
    installedInflater() = std::move(inflater);
}

std::optional<std::vector<uint8_t>> TileDataDecoder::inflate(const std::vector<uint8_t>& packed,
                                                             size_t size) {
    const Inflater& inflater = installedInflater();
    return inflater ? inflater(packed, size) : std::nullopt;
}

std::optional<std::vector<uint32_t>> TileDataDecoder::decode(std::string_view text,
                                                             const std::string& encoding,
                                                             const std::string& compression, size_t count,
                                                             std::string& error) {
    if (encoding == "csv") {
        if (!compression.empty()) {
            error = "CSV data cannot be compressed";
            return std::nullopt;
        }
        return decodeCsv(text, count, error);
    }
    if (encoding != "base64") {
        error = "unknown data encoding \"" + encoding + "\"";
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> bytes = decodeBase64(text);
    if (!bytes) {
        error = "the base64 data is malformed";
        return std::nullopt;
    }
    if (compression == "zlib" || compression == "gzip") {
        // Checked here although inflate also copes with an empty inflater, because its empty
        // answer could not be told from damaged data.
        if (!installedInflater()) {
            error = "no inflater for " + compression + " data; install the backend's services first";
            return std::nullopt;
        }
        bytes = inflate(*bytes, count * 4);
        if (!bytes) {
            error = "the " + compression + " data is damaged or does not hold " + std::to_string(count) +
                    " tiles";
            return std::nullopt;
        }
    } else if (!compression.empty()) {
        error = "unsupported compression \"" + compression + "\" (use zlib, gzip or none)";
        return std::nullopt;
    }
    // Uncompressed data gets its first length check here, and the loop below relies on it to stay
    // inside the buffer.
    if (bytes->size() != count * 4) {
        error = "the base64 data holds " + std::to_string(bytes->size() / 4) + " tiles instead of " +
                std::to_string(count);
        return std::nullopt;
    }
    std::vector<uint32_t> ids(count);
    for (size_t i = 0; i < count; ++i) {
        // Ids are stored lowest byte first and are assembled by shifts, so the result does not
        // depend on the machine's byte order: 2, 1, 0, 0 gives 258. Flip flags in the top bits
        // stay in the id.
        const uint8_t* b = &(*bytes)[i * 4];
        ids[i] = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                 (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    }
    return ids;
}

} // namespace engine
