// `quillkit image`, run as a user would: a bitmap in, a PNG out.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "gfx/bitmap/bitmap_bytes.h"

namespace qm {
namespace {

class QuillkitImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("qm_quillkit_image_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(folder_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::string Stderr() {
        std::ifstream in(folder_ / "stderr.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Same shell pattern as the bitmap tool: the exit code, or -1 when the process did not exit
    // normally, with stderr kept for the messages.
    int Convert(const std::string& bitmap, const std::string& png) {
        const std::string command = std::string(QUILLKIT_BINARY) + " image " + (folder_ / bitmap).string() + " -o " +
                                    (folder_ / png).string() + " 2>" + (folder_ / "stderr.txt").string();
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path folder_;
};

TEST_F(QuillkitImageTest, IndexedBitmapBecomesPngInItsOwnColours) {
    test::BitmapBytes file;
    file.width = 3;
    file.height = 2;
    file.coloursUsed = 4;
    // Four distinct table colours make each index recognisable in the PNG.
    file.colourTable = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}};
    file.pixels = {0, 1, 2, 0, 3, 2, 1, 0};  // bottom row first
    WriteFile("in.bmp", file.Build());
    ASSERT_EQ(Convert("in.bmp", "out.png"), 0) << Stderr();

    // libpng's simplified API: begin_read fills in the size, format is then set to 8-bit RGB, and
    // finish_read fills a buffer of PNG_IMAGE_SIZE bytes top row first; a zero row stride means
    // rows packed one after another.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&png, (folder_ / "out.png").c_str()), 0) << png.message;
    EXPECT_EQ(png.width, 3u);
    EXPECT_EQ(png.height, 2u);
    png.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
    ASSERT_NE(png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr), 0) << png.message;
    // Top-row indices 3 2 1 become 10 20 30, blue and green; bottom-row indices 0 1 2 become red,
    // green and blue.
    EXPECT_EQ(rgb, (std::vector<uint8_t>{10, 20, 30, 0, 0, 255, 0, 255, 0,  // top row: 3 2 1
                                         255, 0, 0, 0, 255, 0, 0, 0, 255}));
}

TEST_F(QuillkitImageTest, DamagedBitmapFailsWithItsReasonAndWritesNothing) {
    test::BitmapBytes file;
    file.width = 0;
    WriteFile("bad.bmp", file.Build());
    EXPECT_EQ(Convert("bad.bmp", "out.png"), 1);
    // The decoder's reason, preceded by the input file's name.
    EXPECT_NE(Stderr().find("bad.bmp: width 0 is not positive"), std::string::npos) << Stderr();
    EXPECT_FALSE(std::filesystem::exists(folder_ / "out.png"));
}

}  // namespace
}  // namespace qm
