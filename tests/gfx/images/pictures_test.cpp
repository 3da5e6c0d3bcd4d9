/*
 * Tests LoadPicture under Direct3D at 32 bits. A loaded picture goes to system memory and keeps
 * its transparent colour. A failed one shows a box, writes the same text to the report log and
 * posts WM_CLOSE to the main window, which SetUp registers so the posted messages can be
 * collected.
 */
#include "gfx/images/pictures.h"

#include <gtest/gtest.h>

#include "gfx/gfx_fixture.h"
#include "platform/messages.h"

namespace qm::test {
namespace {

class PicturesTest : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        SetMainWindow(&window_);
        // A picture whose left column is the transparent colour.
        images["bmp\\picture\\sign.bmp"] = MakeIndexedImage(4, 2, TestColourTable(), [](int x, int) { return x; });
    }
    // The window procedure ignores every message; the test reads what was posted through
    // TakeAllPosted.
    Window window_{[](const Message&) -> intptr_t { return 0; }};
};

TEST_F(PicturesTest, APictureKeepsItsTransparentColourAndAMissingOneClosesTheGame) {
    Init(true, 32);
    DDSURFACEDATA picture;
    ASSERT_TRUE(LoadPicture(&picture, "bmp\\picture\\sign.bmp", true));
    EXPECT_TRUE(picture.systemMemory);
    // Column 0 uses entry 0, the transparent colour, so its pixel reads as a fully clear 0.
    EXPECT_EQ(Argb(picture, 0, 0), 0u) << "keyed";
    EXPECT_EQ(Argb(picture, 2, 1), 0xFF000000u | TestPaletteRgb(2));
    EXPECT_TRUE(TakeAllPosted(window_).empty());

    DDSURFACEDATA missing;
    EXPECT_FALSE(LoadPicture(&missing, "bmp\\picture\\gone.bmp", false));
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].textUtf8, "bmp\\picture\\gone.bmp 読み込み失敗！");
    EXPECT_TRUE(Contains(ReportLines(), "bmp\\picture\\gone.bmp 読み込み失敗！"));
    EXPECT_EQ(TakeAllPosted(window_), std::vector<uint32_t>{WM_CLOSE});
}

}  // namespace
}  // namespace qm::test
