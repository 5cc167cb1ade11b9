/*
 * Builds resource packs in memory, unpacks them into temporary folders and looks at what lands on
 * disk. A pack is a four-byte index length, the JSON index and then the files' bytes back to back,
 * cut apart only by the sizes in the index. Damaged packs are unpacked to a folder that does not
 * exist yet, so its absence afterwards proves that nothing was written.
 */
#include "engine/platform/web/ResourcePack.h"

#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

/// A pack of `index` (JSON text) followed by `bytes`, as the web build's packer writes one.
std::string packOf(const std::string& index, const std::string& bytes) {
    std::string pack;
    for (int i = 0; i < 4; ++i) {
        // The length goes lowest byte first: the 12 characters of {"files":[]} give the bytes 12,
        // 0, 0, 0.
        pack.push_back(static_cast<char>((index.size() >> (8 * i)) & 0xFF));
    }
    return pack + index + bytes;
}

std::string readFile(const std::filesystem::path& path) {
    // Binary mode keeps zero bytes and line ends as they are. A missing file reads as an empty
    // string, which is why the empty b.png is checked with is_regular_file() instead.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

/// A fresh folder for one unpacking.
std::filesystem::path freshFolder() {
    static std::atomic<int> counter{0};
    std::filesystem::path folder = zerbtest::tempPath("resource_pack_" + std::to_string(++counter));
    // Clears what an earlier run may have left under the same number. The folder itself is not
    // created.
    std::filesystem::remove_all(folder);
    return folder;
}

TEST(ResourcePackTest, WritesEveryFileUnderTheFolderOverOlderCopies) {
    std::filesystem::path folder = freshFolder();
    std::filesystem::create_directories(folder / "fonts");
    // The temporary stream closes at the end of the statement, so the old text is on disk before
    // unpacking starts.
    std::ofstream(folder / "fonts" / "a.ttf") << "the older, longer copy";
    // The sizes 3, 0 and 2 use up the five data bytes: "ab" with a zero byte, nothing, then "{}".
    // The explicit length 5 keeps the zero byte, where a plain literal would end.
    std::string pack =
        packOf(R"({"files":[{"path":"fonts/a.ttf","size":3},{"path":"image/2x/b.png","size":0},)"
               R"({"path":"c.json","size":2}]})",
               std::string("ab\0{}", 5));
    std::string problem;
    ASSERT_TRUE(engine::ResourcePack::unpack(pack, folder.string(), problem)) << problem;
    EXPECT_EQ(readFile(folder / "fonts" / "a.ttf"), std::string("ab\0", 3));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "image" / "2x" / "b.png"));
    EXPECT_EQ(readFile(folder / "c.json"), "{}");
    EXPECT_TRUE(engine::ResourcePack::unpack(packOf(R"({"files":[]})", ""), folder.string(), problem));
    std::filesystem::remove_all(folder);
}

TEST(ResourcePackTest, ADamagedPackWritesNothingAndSaysWhy) {
    struct Case {
        const char* what;
        std::string pack;
    };
    std::string longIndex = packOf(R"({"files":[]})", "");
    // Raises the stated index length from 12 to 100, while the whole pack has only 16 bytes.
    longIndex[0] = 100;
    const Case cases[] = {
        {"too short", std::string("\x02\x00", 2)},
        {"index past the end", longIndex},
        {"not JSON", packOf("{files", "")},
        {"no list", packOf(R"({"files":{}})", "")},
        {"no size", packOf(R"({"files":[{"path":"a.png"}]})", "x")},
        {"negative size", packOf(R"({"files":[{"path":"a.png","size":-1}]})", "x")},
        {"file past the end",
         packOf(R"({"files":[{"path":"a.png","size":1},{"path":"b.png","size":9}]})", "xy")},
        {"leaves the folder", packOf(R"({"files":[{"path":"../a.png","size":1}]})", "x")},
        {"absolute path", packOf(R"({"files":[{"path":"/tmp/a.png","size":1}]})", "x")},
        {"empty path", packOf(R"({"files":[{"path":"","size":1}]})", "x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::path folder = freshFolder();
        std::string problem;
        EXPECT_FALSE(engine::ResourcePack::unpack(c.pack, folder.string(), problem));
        EXPECT_FALSE(problem.empty());
        // This matters most for "file past the end": a.png fits, but b.png wants 9 bytes where 1
        // is left, so the whole index has to be checked before the first file is written.
        EXPECT_FALSE(std::filesystem::exists(folder)) << "nothing is written";
    }
}

} // namespace
