#include "engine/platform/web/PakoInflater.h"

#include <emscripten.h>

namespace engine {
namespace {

/// Unpacks into `out` (room for `room` bytes); the unpacked size, or −1 when the data is damaged
/// or unpacks to more than `room` bytes.
EM_JS(int, pakoInflate, (const uint8_t* packed, size_t packedSize, uint8_t* out, size_t room), {
    var unpacked;
    try {
        // pako tells zlib from gzip data by its header.
        unpacked = pako.inflate(HEAPU8.subarray(packed, packed + packedSize));
    } catch (e) {
        return -1;
    }
    if (!unpacked || unpacked.length > room)
        return -1;
    HEAPU8.set(unpacked, out);
    return unpacked.length;
});

} // namespace

std::optional<std::vector<uint8_t>> PakoInflater::inflate(const std::vector<uint8_t>& packed, size_t size) {
    // One spare byte tells data that unpacks to more than expected from data that fits.
    std::vector<uint8_t> out(size + 1);
    int produced = pakoInflate(packed.data(), packed.size(), out.data(), out.size());
    if (produced < 0 || static_cast<size_t>(produced) != size) {
        return std::nullopt;
    }
    out.resize(size);
    return out;
}

} // namespace engine
