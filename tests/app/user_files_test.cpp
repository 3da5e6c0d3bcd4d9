// Boot.dat and Window.dat: two small record files under user_data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/boot_file.h"
#include "app/window_file.h"
#include "report/recording_port.h"
#include "report/report_log_fixture.h"

namespace qm {
namespace {

// Creates user_data before each test; the Boot.dat and Window.dat loaders and savers use it under
// the test directory.
class UserFilesTest : public test::ReportLogTest {
protected:
    void SetUp() override {
        test::ReportLogTest::SetUp();
        std::filesystem::create_directory(directory_ / "user_data");
    }
    // Binary mode keeps zero bytes in hand-made files.
    void WriteRaw(const char* name, const std::string& bytes) {
        std::ofstream(directory_ / "user_data" / name, std::ios::binary) << bytes;
    }
};

TEST_F(UserFilesTest, BootChoicesAreTwoFixedFieldsAndFallBackToDefaults) {
    // With no file, DrawingMode defaults to 1 and DontAsk to 0.
    EXPECT_EQ(LoadBootChoices().DrawingMode, 1) << "no file yet";
    EXPECT_EQ(LoadBootChoices().DontAsk, 0);

    cBootChoices choices;
    choices.DrawingMode = 0;
    choices.DontAsk = 1;
    ASSERT_TRUE(SaveBootChoices(choices));
    // version, fixed count 2, the two values, no texts
    EXPECT_EQ(std::filesystem::file_size(directory_ / "user_data" / "Boot.dat"), 5 * 4u);
    EXPECT_EQ(LoadBootChoices().DrawingMode, 0);
    EXPECT_EQ(LoadBootChoices().DontAsk, 1);

    // Written by a newer version: not to be read, so the defaults again.
    WriteRaw("Boot.dat", std::string("\x00\x04\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 16));
    EXPECT_EQ(LoadBootChoices().DrawingMode, 1);
    EXPECT_EQ(LoadBootChoices().DontAsk, 0);
}

TEST_F(UserFilesTest, WindowPlacementRoundTripsAndIsMissingWithoutAFile) {
    // Without Window.dat there is no placement at all, not a default one.
    EXPECT_FALSE(LoadWindowPlacement());
    cWindowPlacement placement;
    placement.X = -5;
    placement.Y = 40;
    placement.Width = 1280;
    placement.Height = 960;
    placement.Maximized = 1;
    ASSERT_TRUE(SaveWindowPlacement(placement));
    // The same layout as Boot.dat: a version word, a fixed count of 5, five values and an empty
    // text count make 8 words.
    EXPECT_EQ(std::filesystem::file_size(directory_ / "user_data" / "Window.dat"), 8 * 4u);
    std::optional<cWindowPlacement> read = LoadWindowPlacement();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->X, -5);
    EXPECT_EQ(read->Height, 960);
    EXPECT_EQ(read->Maximized, 1);
}

// KeepCornerWithin clamps X to 0..1920 and Y to 0..1040, so the corner may sit on the work area's
// right or bottom edge (5000 becomes 1920). SizeFits needs a positive width and height no larger
// than the work area: 1920x1040 fits, but 1921 wide, a width of 0 or a negative height does not.
TEST(WindowPlacement, TheCornerIsKeptWithinTheWorkAreaAndOnlyFittingSizesCount) {
    const Rect workArea{0, 0, 1920, 1040};
    struct Case {
        int x, y, width, height;
        int keptX, keptY;
        bool sizeFits;
    };
    const Case cases[] = {
        {100, 100, 640, 480, 100, 100, true},
        {-20, -1, 640, 480, 0, 0, true},
        {5000, 1041, 1920, 1040, 1920, 1040, true},
        {0, 0, 0, 480, 0, 0, false},
        {0, 0, 640, -480, 0, 0, false},
        {0, 0, 1921, 480, 0, 0, false},
        {0, 0, 640, 2400, 0, 0, false},
    };
    for (const Case& c : cases) {
        cWindowPlacement placement;
        placement.X = c.x;
        placement.Y = c.y;
        placement.Width = c.width;
        placement.Height = c.height;
        placement.KeepCornerWithin(workArea);
        EXPECT_EQ(placement.X, c.keptX) << c.x;
        EXPECT_EQ(placement.Y, c.keptY) << c.y;
        EXPECT_EQ(placement.SizeFits(workArea), c.sizeFits) << c.width << "x" << c.height;
    }
}

// X and Y come from the outer frame (90, 70), while the size comes from the client area (640x480).
// IsMaximised true becomes 1.
TEST(WindowPlacement, TheCurrentPlacementIsTheOuterCornerWithTheClientSize) {
    struct PlacedPort : test::RecordingPort {
        Rect WindowFrame() const override { return {90, 70, 660, 510}; }
        Rect ClientArea() const override { return {100, 100, 640, 480}; }
        bool IsMaximised() const override { return true; }
    } port;
    cWindowPlacement placement = CurrentPlacement(port);
    EXPECT_EQ(placement.X, 90);
    EXPECT_EQ(placement.Y, 70);
    EXPECT_EQ(placement.Width, 640);
    EXPECT_EQ(placement.Height, 480);
    EXPECT_EQ(placement.Maximized, 1);
}

}  // namespace
}  // namespace qm
