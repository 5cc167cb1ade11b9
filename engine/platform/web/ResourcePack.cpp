/*
 * Checks a whole pack first and writes its files afterwards, so a damaged index never leaves a
 * half-written folder. The first stage turns the index into paths with views into the caller's
 * bytes, without copying them, so the pack must stay alive until the writing ends. A write error
 * in the second stage stops the work, and files written before it remain.
 */
#include "engine/platform/web/ResourcePack.h"

#include "engine/data/Json.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace engine {
namespace {

constexpr size_t LENGTH_BYTES = 4;

struct PackedFile {
    std::string path;
    std::string_view bytes;
};

/// A path inside the pack's folder: relative, without "..".
bool staysInside(const std::filesystem::path& path) {
    if (path.empty() || path.is_absolute()) {
        return false;
    }
    // Each part is compared by itself, so "a/../b" is refused although it would end up inside,
    // while a name such as "a..b" passes.
    for (const std::filesystem::path& part : path) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

/// The files of `pack`, or an empty list with `problem` set.
std::vector<PackedFile> readIndex(std::string_view pack, std::string& problem) {
    if (pack.size() < LENGTH_BYTES) {
        problem = "it is too short for its index";
        return {};
    }
    uint32_t indexLength = 0;
    for (size_t i = 0; i < LENGTH_BYTES; ++i) {
        // The inner cast keeps a byte above 127 from being sign-extended where char is signed.
        // Bytes 44, 1, 0, 0 give 44 + 1 * 256 = 300.
        indexLength |= static_cast<uint32_t>(static_cast<uint8_t>(pack[i])) << (8 * i);
    }
    // The subtraction cannot wrap after the check above, whereas adding to the untrusted length
    // could.
    if (indexLength > pack.size() - LENGTH_BYTES) {
        problem = "its index runs past its end";
        return {};
    }
    // With exceptions off, bad JSON gives a discarded value, which is not an object and fails the
    // next test.
    Json index = Json::parse(pack.substr(LENGTH_BYTES, indexLength), nullptr, false);
    if (!index.is_object() || !index.contains("files") || !index["files"].is_array()) {
        problem = "its index is not a list of files";
        return {};
    }
    std::vector<PackedFile> files;
    size_t offset = LENGTH_BYTES + indexLength;
    for (const Json& entry : index["files"]) {
        if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string() ||
            !entry.contains("size") || !entry["size"].is_number_unsigned()) {
            problem = "an entry of its index has no path or size";
            return {};
        }
        std::string path = entry["path"].get<std::string>();
        uint64_t size = entry["size"].get<uint64_t>();
        if (!staysInside(path)) {
            problem = "it names the path \"" + path + "\", outside its folder";
            return {};
        }
        // `offset` never passes the pack's end, so the subtraction stays in range and a huge size
        // cannot overflow.
        if (size > pack.size() - offset) {
            problem = "the file " + path + " runs past its end";
            return {};
        }
        files.push_back({path, pack.substr(offset, size)});
        offset += size;
    }
    return files;
}

} // namespace

bool ResourcePack::unpack(std::string_view pack, const std::string& folder, std::string& problem) {
    std::vector<PackedFile> files = readIndex(pack, problem);
    // The text is the only failure signal, as a pack with no files also gives an empty list; the
    // caller must therefore pass `problem` in empty.
    if (!problem.empty()) {
        return false;
    }
    for (const PackedFile& file : files) {
        std::filesystem::path target = std::filesystem::path(folder) / file.path;
        std::error_code error;
        std::filesystem::create_directories(target.parent_path(), error);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
        // This also catches a file that did not open, for example because its folder could not be
        // made, which is why `error` is not read.
        if (!out) {
            problem = "cannot write " + target.string();
            return false;
        }
    }
    return true;
}

} // namespace engine
