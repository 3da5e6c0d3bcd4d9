/*
 * Checks LoadGameBitmap by writing a tiny 8-bit BMP into the test directory and reading it back
 * through a relative path with backslashes. Missing files and paths that leave the folder give no
 * image. It then installs the same loader on the display and makes a Direct3D surface from the
 * file.
 */
#include "gfx/game_bitmaps.h"

#include <gtest/gtest.h>

#include <fstream>

#include "gfx/gfx_fixture.h"
#include "gfx/surface_ops.h"

namespace qm::test {
namespace {

// Writes the low `bytes` bytes of value, least significant first.
void Put(std::ofstream& out, uint32_t value, int bytes) {
    for (int b = 0; b < bytes; ++b) out.put(static_cast<char>(value >> (8 * b)));
}

// A 2 x 2 8-bit bitmap, rows stored bottom-up: top row indices 1 2, bottom
// row 3 0; entry i of its table is (10 i, 20 i, 30 i).
void WriteSmallBitmap(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    // The pixels start after the 14-byte file header, the 40-byte info header and four 4-byte
    // colour entries, at 70. Each 2-pixel row is padded to 4 bytes, giving 8 pixel bytes.
    const uint32_t tableBytes = 4 * 4, offset = 14 + 40 + tableBytes, pixelBytes = 2 * 4;
    out.write("BM", 2);
    Put(out, offset + pixelBytes, 4);
    Put(out, 0, 4);
    Put(out, offset, 4);
    for (uint32_t field : {40u, 2u, 2u}) Put(out, field, 4);
    Put(out, 1, 2);
    Put(out, 8, 2);
    for (uint32_t field : {0u, pixelBytes, 2835u, 2835u, 4u, 0u}) Put(out, field, 4);
    for (uint32_t i = 0; i < 4; ++i) Put(out, (10 * i << 16) | (20 * i << 8) | 30 * i, 4);
    for (uint32_t row : {0x0003u, 0x0201u}) Put(out, row, 4);  // bottom row first, padded to 4 bytes
}

using GameBitmapsTest = GfxTest;

TEST_F(GameBitmapsTest, ImageFilesOfTheGameFolderBecomeSurfaces) {
    WriteSmallBitmap(directory_ / "bmp" / "Small.bmp");
    std::optional<SourceImage> image = LoadGameBitmap("bmp\\Small.bmp");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bitsPerPixel, 8);
    EXPECT_EQ(image->IndexAt(1, 0), 2);
    // Pixel (0, 1) is the bottom-left one, index 3, so its colour is (30, 60, 90), which is
    // 0x1E3C5A.
    EXPECT_EQ(image->RgbAt(0, 1), 0x1E3C5Au);
    EXPECT_FALSE(LoadGameBitmap("bmp\\Missing.bmp"));
    // A path that climbs out of the game folder is refused.
    EXPECT_FALSE(LoadGameBitmap("..\\Small.bmp"));

    // The fixture's in-memory loader is replaced by the file loader.
    D().imageLoader = LoadGameBitmap;
    Init(true, 32);
    DDSURFACEDATA surface;
    ASSERT_EQ(DDCreateSurfaceFromFile(&surface, "bmp\\Small.bmp", false, false, DTMEMORYTYPE_VIDEO_RT, nullptr, 0, 0,
                                      false),
              kSurfaceOk);
    // Pixel (1, 0) has index 2, so its colour is (20, 40, 60), fully opaque.
    EXPECT_EQ(Argb(surface, 1, 0), 0xFF14283Cu);
}

}  // namespace
}  // namespace qm::test
