/*
 * Covers how surfaces are made: texture sizes under the device's power-of-two and square rules,
 * oversized sides, falling back to system memory, mirrored cells, blank fills, load and creation
 * failures, loading a table from definitions, leaks at release, and locking. Each test sets device
 * limits on D() before Init, creates surfaces, then reads pixels back through Argb or Packed and
 * checks the report lines and message boxes the port records. columns.bmp gives column x the
 * palette colour 10 + x, so a pixel read back tells which source column landed there.
 */
#include <gtest/gtest.h>

#include "gfx/draw.h"
#include "gfx/gfx_fixture.h"
#include "gfx/surface_ops.h"

namespace qm::test {
namespace {

class SurfaceTest : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        // Column x shows palette colour 10 + x.
        images["columns.bmp"] = MakeIndexedImage(40, 8, TestColourTable(), [](int x, int) { return 10 + x; });
    }
};

TEST_F(SurfaceTest, TextureSizesFollowTheDeviceRules) {
    struct Case {
        bool powerOfTwo, square, sourceOnly;
        int allocatedWidth, allocatedHeight;
    };
    // A 100 x 30 request grows to 128 x 32 under power-of-two, to 128 x 128 when also square, and
    // to 100 x 100 when only square; a source-only surface keeps 100 x 30 even under both rules.
    const Case cases[] = {
        {false, false, false, 100, 30}, {true, false, false, 128, 32}, {true, true, false, 128, 128},
        {false, true, false, 100, 100}, {true, true, true, 100, 30},
    };
    for (const Case& c : cases) {
        D().device.texturesPowerOfTwo = c.powerOfTwo;
        D().device.texturesSquare = c.square;
        Init(true, 32);
        DDSURFACEDATA surface;
        surface.sourceOnly = c.sourceOnly;
        ASSERT_TRUE(DDCreateSurface(&surface, 100, 30, false, false, DTMEMORYTYPE_VIDEO_RT, nullptr, false));
        // The logical width stays 100; only the allocation and its plane grow.
        EXPECT_EQ(surface.width, 100);
        EXPECT_EQ(surface.allocatedWidth, c.allocatedWidth);
        EXPECT_EQ(surface.allocatedHeight, c.allocatedHeight);
        EXPECT_EQ(PlaneOf(&surface)->Width(), c.allocatedWidth);
        DDReleaseSurface(&surface);
        DDRelease();
    }
}

TEST_F(SurfaceTest, SidesBeyondTheDeviceMaximumAreReportedAndTheTextureMadeAnyway) {
    D().device.maxTextureWidth = 32;
    Init(true, 32);
    DDSURFACEDATA surface;
    EXPECT_EQ(DDCreateSurfaceFromFile(&surface, "columns.bmp", true, false, DTMEMORYTYPE_VIDEO_RT, nullptr, 0, 0, false),
              kSurfaceOk);
    auto lines = ReportLines();
    ASSERT_GE(lines.size(), 2u);
    // A side over the maximum gives two report lines, the second naming the file, and the texture
    // is still made at full width.
    EXPECT_EQ(lines[lines.size() - 2], "このビデオカードでは横幅32を超える画像はサポートされていません！");
    EXPECT_EQ(lines.back(), "上記の理由でテクスチャの描画が失敗する可能性があります。(columns.bmp)");
    // Column 39, past the 32 limit, holds palette colour 10 + 39 = 49.
    EXPECT_EQ(Argb(surface, 39, 0), 0xFF000000 | TestPaletteRgb(49));
}

// What does not fit in video memory lives in system memory, where only the
// processor draws; copies from there ignore the vertex colour.
TEST_F(SurfaceTest, FullVideoMemoryFallsBackToSystemMemory) {
    // 2 x 1,228,800 + 40,000 = 2,497,600 bytes, which leaves room for exactly one 100 x 100
    // surface at 4 bytes per pixel.
    D().device.videoMemoryBytes = 640 * 480 * 4 * 2 + 100 * 100 * 4;  // the two work surfaces and one more
    Init(true, 32);
    DDSURFACEDATA fits, blank, file;
    ASSERT_TRUE(DDCreateSurface(&fits, 100, 100, false, false, DTMEMORYTYPE_VIDEO_RT, nullptr, false));
    ASSERT_TRUE(DDCreateSurface(&blank, 100, 100, false, false, DTMEMORYTYPE_VIDEO_RT, nullptr, false));
    ASSERT_EQ(DDCreateSurfaceFromFile(&file, "columns.bmp", false, false, DTMEMORYTYPE_VIDEO_RT, nullptr, 0, 0, false),
              kSurfaceOk);
    EXPECT_EQ(fits.lpDT->memoryType, DTMEMORYTYPE_VIDEO_RT);
    // The second surface no longer fits, so it lands in system memory and is not a render target.
    EXPECT_EQ(blank.lpDT->memoryType, DTMEMORYTYPE_SYSTEM);
    EXPECT_TRUE(blank.systemMemory);
    EXPECT_FALSE(blank.lpDT->renderTarget);
    EXPECT_EQ(file.lpDT->memoryType, DTMEMORYTYPE_SYSTEM);
    auto lines = ReportLines();
    EXPECT_TRUE(Contains(lines, "VRAM不足のためシステムメモリにテクスチャを作成します。(空)"));
    EXPECT_TRUE(Contains(lines, "VRAM不足のためシステムメモリにテクスチャを作成します。(columns.bmp)"));

    // A black vertex colour would darken a tinted copy; pixel (3,3) keeps colour 10 + 3 = 13, so
    // the copy from system memory is untinted.
    DDSetVertexColor(0xFF000000);
    DDBlt(Back(), 0, 0, 40, 8, &file, 0, 0, false);
    DDResetVertexColor();
    EXPECT_EQ(Packed(*Back(), 3, 3), TestPaletteRgb(13));
}

// Cells of 16 in a 40-wide image: the short last cell (32-39) is mirrored
// within its own 8 columns and nothing lands beyond the image.
TEST_F(SurfaceTest, MirroredCellsIncludingAShortLastCell) {
    // Cell 0 maps x to 15 - x, cell 1 to 47 - x (16 and 31 swap), and the 8-wide cell 2 to 71 - x
    // (32 and 39 swap).
    auto mirroredColumn = [](int x) { return x < 16 ? 15 - x : x < 32 ? 47 - x : 71 - x; };
    for (bool direct3D : {false, true}) {
        SCOPED_TRACE(direct3D ? "Direct3D" : "DirectDraw");
        Init(direct3D, 32);
        DDSURFACEDATA mirrored;
        ASSERT_EQ(DDCreateSurfaceFromFile(&mirrored, "columns.bmp", true, false, DTMEMORYTYPE_VIDEO_RT, nullptr, 16, 0,
                                          false),
                  kSurfaceOk);
        EXPECT_EQ(mirrored.width, 40);
        for (int x = 0; x < 40; ++x)
            EXPECT_EQ(Argb(mirrored, x, 5) & 0xFFFFFF, TestPaletteRgb(10 + mirroredColumn(x))) << x;
        DDReleaseSurface(&mirrored);
        DDRelease();
    }
}

TEST_F(SurfaceTest, BlankSurfacesStartAsPaletteNumberZero) {
    for (bool direct3D : {false, true}) {
        Init(direct3D, 32);
        DDSURFACEDATA blank;
        ASSERT_TRUE(DDCreateSurface(&blank, 10, 10, true, false, DTMEMORYTYPE_VIDEO_NORT, nullptr, false));
        EXPECT_EQ(blank.fileName, "E");
        // Direct3D starts a blank surface at 0, alpha included, while DirectDraw fills it with
        // opaque palette colour 0.
        EXPECT_EQ(Argb(blank, 9, 9), direct3D ? 0u : 0xFF000000 | TestPaletteRgb(0));
        if (direct3D) {
            EXPECT_TRUE(blank.lpDT->renderTarget);  // NORT is made as a render target
        }
        DDReleaseSurface(&blank);
        DDRelease();
    }
}

TEST_F(SurfaceTest, UnreadableFileReturnsTheLoadError) {
    Init(true, 32);
    DDSURFACEDATA surface;
    EXPECT_EQ(DDCreateSurfaceFromFile(&surface, "nothing.bmp", true, false, DTMEMORYTYPE_VIDEO_RT, nullptr, 0, 0, false),
              kLoadImageErr);
    EXPECT_EQ(ReportLines().back(), "LoadImage Err nothing.bmp");
    // On failure no plane is attached to the surface.
    EXPECT_EQ(PlaneOf(&surface), nullptr);
}

TEST_F(SurfaceTest, TextureThatCannotBeMadeShowsTheStoredMessageAndCloses) {
    // A main window must exist so that the close message has somewhere to be posted.
    Window window([](const Message&) -> intptr_t { return 0; });
    SetMainWindow(&window);
    Init(true, 32);
    D().textureFailureMessage = "advice";
    DDSURFACEDATA surface;
    // A zero width makes texture creation fail; the report carries the error code, the box shows
    // textureFailureMessage, and WM_CLOSE is posted.
    EXPECT_FALSE(DDCreateSurface(&surface, 0, 10, false, false, DTMEMORYTYPE_VIDEO_RT, nullptr, false));
    EXPECT_EQ(ReportLines().back(), "D3DXCreateTexture Err hr = 8876086c");
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].textUtf8, "advice");
    EXPECT_EQ(TakeAllPosted(window), std::vector<uint32_t>{WM_CLOSE});
}

// The table's entries are made from their definitions: files, blank sizes,
// optional files that may be missing, required ones that may not.
TEST_F(SurfaceTest, LoadSurfacesFollowsTheDefinitions) {
    Window window([](const Message&) -> intptr_t { return 0; });
    SetMainWindow(&window);
    DDSURFACEDATA table[4];
    // Entry 0 asks for mirror cells 16 wide and a source-only surface; entry 1 is a 24 x 12 blank
    // in system memory; entry 2 may be missing; entry 3 may not.
    SurfaceDefinition definitions[4] = {
        {"columns.bmp", true, false, DTMEMORYTYPE_VIDEO_RT, true, false, 16, 0, 0, 0},
        {"E", true, true, DTMEMORYTYPE_SYSTEM, false, false, 0, 0, 24, 12},
        {"missing.bmp", true, false, DTMEMORYTYPE_VIDEO_RT, false, true, 0, 0, 0, 0},
        {"required.bmp", true, false, DTMEMORYTYPE_VIDEO_RT, false, false, 0, 0, 0, 0},
    };
    ASSERT_TRUE(DDInit(true, nullptr, 640, 480, 32, false, true, 1, 60, false, table, definitions, 4));
    const int firstThree[] = {0, 1, 2};
    EXPECT_TRUE(DDLoadSurfaces(table, firstThree, 3));
    EXPECT_EQ(table[0].mirrorCellWidth, 16);
    EXPECT_TRUE(table[0].sourceOnly);
    EXPECT_EQ(table[1].width, 24);
    EXPECT_EQ(table[1].lpDT->memoryType, DTMEMORYTYPE_SYSTEM);
    // A missing optional file leaves no plane and shows no box.
    EXPECT_EQ(PlaneOf(&table[2]), nullptr);
    EXPECT_TRUE(port.boxes.empty());

    const int last[] = {3};
    // A missing required file fails the load and shows a box naming it.
    EXPECT_FALSE(DDLoadSurfaces(table, last, 1));
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].textUtf8, "required.bmp の読み込みに失敗！");
    DDRelease();
    EXPECT_EQ(PlaneOf(&table[0]), nullptr);  // released with the display
}

TEST_F(SurfaceTest, DirectDrawReleaseReportsSurfacesLeftBehind) {
    Init(false, 32);
    DDSURFACEDATA forgotten;
    ASSERT_TRUE(DDCreateSurface(&forgotten, 4, 4, false, false, DTMEMORYTYPE_VIDEO_RT, nullptr, false));
    // Releasing the display while a surface is still held shows one box with the DirectDraw
    // caption.
    DDRelease();
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].textUtf8, "解放漏れがあります");
    EXPECT_EQ(port.boxes[0].captionUtf8, "DirectDraw");
}

TEST_F(SurfaceTest, LockGivesDirectDrawPixelsOnly) {
    SetDebugLogEnabled(true);
    Init(false, 16);
    SurfaceLock lock;
    ASSERT_TRUE(DDLock(Back(), lock));
    EXPECT_EQ(lock.pixels->Format(), PixelFormat::R5G6B5);
    DDRelease();
    Init(true, 32);
    // Locking under Direct3D returns true but hands out no pixels, and it logs a debug line.
    EXPECT_TRUE(DDLock(Back(), lock));
    EXPECT_EQ(lock.pixels, nullptr);
    EXPECT_EQ(DebugLines().back(), "D3DではDDLockは未対応");
}

}  // namespace
}  // namespace qm::test
