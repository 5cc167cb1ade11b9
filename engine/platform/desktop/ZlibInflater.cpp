#include "engine/platform/desktop/ZlibInflater.h"

#include <zlib.h>

namespace engine {

std::optional<std::vector<uint8_t>> ZlibInflater::inflate(const std::vector<uint8_t>& packed, size_t size) {
    std::vector<uint8_t> out(size + 1);
    z_stream stream{};
    // 15 + 32: accept both zlib and gzip headers.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        return std::nullopt;
    }
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = out.data();
    // One spare byte tells data that unpacks to more than expected from data that fits.
    stream.avail_out = static_cast<uInt>(out.size());
    int result = ::inflate(&stream, Z_FINISH);
    size_t produced = out.size() - stream.avail_out;
    inflateEnd(&stream);
    if (result != Z_STREAM_END || produced != size) {
        return std::nullopt;
    }
    out.resize(size);
    return out;
}

} // namespace engine
