#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Turns the text of a TMX layer's <data> element into global tile ids. Compressed layers are
/// unpacked by the backend's inflater (zlib on the desktop).
class TileDataDecoder {
public:
    /// Unpacks zlib or gzip data that must unpack to exactly `size` bytes; nothing otherwise.
    using Inflater =
        std::function<std::optional<std::vector<uint8_t>>(const std::vector<uint8_t>& packed, size_t size)>;
    /// How compressed layers are unpacked; the backend sets it at start. Without one they are
    /// refused with an error.
    static void setInflater(Inflater inflater);

    /// `encoding` is "csv" or "base64"; `compression` is "", "zlib" or "gzip" (base64 only).
    /// Exactly `count` ids are expected. On failure nothing is returned and `error` says why.
    static std::optional<std::vector<uint32_t>> decode(std::string_view text, const std::string& encoding,
                                                       const std::string& compression, size_t count,
                                                       std::string& error);

    /// The bytes of base64 text (whitespace ignored); nothing when it holds other characters or
    /// has a wrong length.
    static std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text);
    /// The installed inflater's answer; nothing without one.
    static std::optional<std::vector<uint8_t>> inflate(const std::vector<uint8_t>& packed, size_t size);
};

} // namespace engine
