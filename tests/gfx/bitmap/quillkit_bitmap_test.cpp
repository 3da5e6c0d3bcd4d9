// `quillkit bitmap`, run as the demo's build runs it: a text source in, an
// 8-bit bitmap out, read back with the player's decoder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "gfx/bitmap_file.h"
#include "gfx/bitmap_writer.h"

namespace qm {
namespace {

class QuillkitBitmapTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("qm_quillkit_bitmap_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        Write("colours.txt",
              "# two named colours and a ramp\n"
              "colour 0 ff00ff clear\n"
              "colour 7 102030 ink\n"
              "ramp 10 12 000000 ff8040\n"
              "name 11 middle\n");
        Write("letters.txt", "glyph I\n#\n#\nend\n");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void Write(const std::string& name, const std::string& text) { std::ofstream(folder_ / name) << text; }
    std::string Read(const std::string& name) {
        std::ifstream in(folder_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Runs the tool through the shell with stderr sent to stderr.txt; returns the exit code, or -1
    // when the process did not exit normally, such as when killed by a signal.
    int Draw(const std::string& source, const std::string& bitmap) {
        const std::string command = std::string(QUILLKIT_BINARY) + " bitmap " + (folder_ / source).string() +
                                    " -o " + (folder_ / bitmap).string() + " 2>" + (folder_ / "stderr.txt").string();
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path folder_;
};

TEST_F(QuillkitBitmapTest, ASourceBecomesTheSameEightBitBitmapEveryTime) {
    Write("picture.txt",
          "palette colours.txt\n"
          "font letters.txt\n"
          "size 5 3\n"
          "rect 0 0 5 1 middle\n"
          "legend\n"
          "a ink\n"
          "b 12\n"
          "end\n"
          "grid 1 1\n"
          "ab\n"
          "end\n"
          "text 4 1 1 7 I\n"
          "copy 1 1 1 1 0 2\n");
    ASSERT_EQ(Draw("picture.txt", "one.bmp"), 0) << Read("stderr.txt");
    // A second run of the same source must give byte-identical output.
    ASSERT_EQ(Draw("picture.txt", "two.bmp"), 0);
    EXPECT_EQ(Read("one.bmp"), Read("two.bmp"));

    std::string error;
    auto image = LoadBitmapFile(folder_ / "one.bmp", error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->bitsPerPixel, 8);
    const std::vector<uint8_t> expected = {
        11, 11, 11, 11, 11,  //
        0,  7,  12, 0,  7,   //
        7,  0,  0,  0,  7,   //
    };
    EXPECT_EQ(image->indices, expected);
    // The table is written with all 256 entries, though the source names only a few.
    ASSERT_EQ(image->colourTable.size(), 256u);
    EXPECT_EQ(image->colourTable[0], (BitmapRgb{255, 0, 255}));
    // Index 11 is halfway from 000000 to ff8040: 255/2 = 127.5 rounds to 128, 128/2 = 64, 64/2 =
    // 32.
    EXPECT_EQ(image->colourTable[11], (BitmapRgb{128, 64, 32})) << "the middle of the ramp, rounded";
    EXPECT_EQ(image->colourTable[12], (BitmapRgb{255, 128, 64}));
}

TEST_F(QuillkitBitmapTest, AFaultySourceNamesItsLineAndWritesNothing) {
    struct Case {
        const char* source;
        const char* message;
    };
    const Case cases[] = {
        {"size 2 2\nlegend\na 1\nend\ngrid 0 0\nax\nend\n", "picture.txt:6: no legend for x"},
        {"palette colours.txt\nsize 2 2\nfill nosuch\n", "picture.txt:3: no colour named nosuch"},
        {"fill 1\n", "picture.txt:1: size must come before drawing"},
        {"size 0 4\n", "picture.txt:1: size out of range"},
        {"size 2 2\ntext 0 0 1 1 I\n", "picture.txt:2: the font has no glyph I"},
    };
    for (const Case& c : cases) {
        Write("picture.txt", c.source);
        EXPECT_EQ(Draw("picture.txt", "out.bmp"), 1) << c.source;
        EXPECT_NE(Read("stderr.txt").find(c.message), std::string::npos) << Read("stderr.txt");
        // A failed run exits 1 and leaves no partial bitmap behind.
        EXPECT_FALSE(std::filesystem::exists(folder_ / "out.bmp"));
    }
}

// Width, height, table and one index per pixel: 3 indices for a 2 x 2 image, a zero width and a
// 257-entry table are refused, while an empty table with one index is accepted.
TEST(BitmapWriterTest, RefusesPixelsThatDoNotMatchTheSize) {
    EXPECT_FALSE(EncodeIndexedBitmap(2, 2, {}, {0, 0, 0}));
    EXPECT_FALSE(EncodeIndexedBitmap(0, 1, {}, {}));
    EXPECT_FALSE(EncodeIndexedBitmap(1, 1, std::vector<BitmapRgb>(257), {0}));
    EXPECT_TRUE(EncodeIndexedBitmap(1, 1, {}, {0}));
}

}  // namespace
}  // namespace qm
