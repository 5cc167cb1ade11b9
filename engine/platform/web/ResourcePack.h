#pragma once

#include <string>
#include <string_view>

namespace engine {

/// A pack of resource files as the web build's packer writes them: a little-endian 32-bit length,
/// a JSON index of that many bytes ({"files": [{"path": "image/a.png", "size": 123}, …]}) and then
/// the files' bytes, one after the other in the index's order.
class ResourcePack {
public:
    /// Writes the pack's files under `folder` (their folders made as needed). False, with the
    /// reason in `problem`, for a damaged pack (a short or unreadable index, sizes past its end, a
    /// path that leaves the folder) or a file that cannot be written; a damaged pack writes
    /// nothing.
    static bool unpack(std::string_view pack, const std::string& folder, std::string& problem);
};

} // namespace engine
