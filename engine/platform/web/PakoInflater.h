#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

/// Unpacks the zlib or gzip data of compressed map layers with pako, the JavaScript zlib port
/// that the page carries (Debian's node-pako); TileDataDecoder's inflater in the browser.
class PakoInflater {
public:
    /// The bytes, when `packed` unpacks to exactly `size` bytes; nothing otherwise.
    static std::optional<std::vector<uint8_t>> inflate(const std::vector<uint8_t>& packed, size_t size);
};

} // namespace engine
