/*
 * Checks that the size claimed in a PNG header is judged before any pixels are decoded. The tests
 * write tiny files that claim a size but hold no image data and pass them to
 * Texture::createFromFile. Too large a claim must give null and one log line, while 4096 × 4096
 * must give a texture that reports this size.
 */
#include "engine/render/Texture.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "support/TempPath.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>

using namespace engine;

namespace {

/// A PNG file holding only its signature and an IHDR chunk that claims `width` × `height`: enough
/// for the header to be read, nothing to decode.
std::string writeClaimedPng(const std::string& name, uint32_t width, uint32_t height) {
    std::string path = zerbtest::tempPath(name);
    std::ofstream out(path, std::ios::binary);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.write(reinterpret_cast<const char*>(signature), sizeof signature);
    // The chunk's length counts its data alone: four bytes of width, four of height and the five
    // in `rest` make 13.
    const unsigned char length[4] = {0, 0, 0, 13};
    out.write(reinterpret_cast<const char*>(length), sizeof length);
    out.write("IHDR", 4);
    for (uint32_t value : {width, height}) {
        // PNG stores numbers with the highest byte first, whatever the machine's own order: 4096
        // becomes 00 00 10 00 and 100000 becomes 00 01 86 A0.
        const unsigned char bigEndian[4] = {
            static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
            static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
        out.write(reinterpret_cast<const char*>(bigEndian), sizeof bigEndian);
    }
    // Eight bits per channel, RGBA, then the standard compression and filter methods and no
    // interlacing.
    const unsigned char rest[5] = {8, 6, 0, 0, 0};
    out.write(reinterpret_cast<const char*>(rest), sizeof rest);
    return path;
}

class PictureFileTest : public zerbtest::EngineTest {};

} // namespace

TEST_F(PictureFileTest, HeadersClaimingHugeSizesAreRefusedBeforeDecoding) {
    struct Case {
        const char* name;
        uint32_t width;
        uint32_t height;
    };
    // The first two are huge along one side only. The third is 16384 × 16384, or 268,435,456
    // pixels, which would take 1 GiB at four bytes each.
    const Case refused[] = {
        {"huge-width.png", 100000, 16},
        {"huge-height.png", 16, 100000},
        {"huge-area.png", 16384, 16384},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        zerbtest::LogCapture log;
        std::string path = writeClaimedPng(c.name, c.width, c.height);
        EXPECT_EQ(Texture::createFromFile(path), nullptr);
        EXPECT_EQ(log.count("more than a picture may have"), 1u);
        std::remove(path.c_str());
    }
}

TEST_F(PictureFileTest, TheLargestSheetSizeIsStillTakenFromItsHeader) {
    std::string path = writeClaimedPng("largest-sheet.png", 4096, 4096);
    Texture* texture = Texture::createFromFile(path);
    // The file has no pixels to decode, so a texture here means that its size came from the header
    // alone.
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 4096);
    EXPECT_EQ(texture->getPixelsHigh(), 4096);
    std::remove(path.c_str());
}
