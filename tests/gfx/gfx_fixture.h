// A display of a chosen back end and depth for each test, a known palette
// and transparent colour, image files held in memory, and a port that keeps
// the presented frames.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gfx/display.h"
#include "gfx/palette.h"
#include "gfx/surface_access.h"
#include "report/recording_port.h"
#include "report/report_log_fixture.h"

namespace qm::test {

class CapturePort : public RecordingPort {
public:
    void Present(const FrameImage& frame) override { frames.push_back(frame); }
    std::vector<FrameImage> frames;
};

inline SourceImage MakeRgbImage(int width, int height, const std::function<uint32_t(int, int)>& rgb) {
    SourceImage image{width, height, 24, {}, {}, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.rgb.push_back(rgb(x, y));
    return image;
}

inline SourceImage MakeIndexedImage(int width, int height, std::vector<uint32_t> colourTable,
                                    const std::function<int(int, int)>& index) {
    SourceImage image{width, height, 8, std::move(colourTable), {}, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.indices.push_back(static_cast<uint8_t>(index(x, y)));
    return image;
}

// Palette entry 0 is the transparent colour, magenta; the others are all
// different and none is magenta.
inline uint32_t TestPaletteRgb(int i) {
    if (i == 0) return 0xFF00FF;
    return (uint32_t(i) << 16) | (uint32_t((i * 3) & 255) << 8) | uint32_t(255 - i);
}

inline std::vector<uint32_t> TestColourTable() {
    std::vector<uint32_t> table;
    for (int i = 0; i < 256; ++i) table.push_back(TestPaletteRgb(i));
    return table;
}

class GfxTest : public ReportLogTest {
protected:
    void SetUp() override {
        ReportLogTest::SetUp();
        SetActivePort(&port);
        Display& d = TheDisplay();
        d.device = {};
        d.fadeOutAngle = 90;
        d.fadeInAngle = 0;
        d.imageLoader = [this](const std::string& name) -> std::optional<SourceImage> {
            auto found = images.find(name);
            if (found == images.end()) return std::nullopt;
            return found->second;
        };
    }

    void TearDown() override {
        DDRelease();
        TheDisplay().imageLoader = LoadGameBitmap;
        TheDisplay().device = {};
        ReportLogTest::TearDown();
    }

    // A running display with the test palette and magenta as the
    // transparent colour.
    void Init(bool direct3D, int bits, bool windowed = true, DDSURFACEDATA* table = nullptr,
              const SurfaceDefinition* definitions = nullptr, int count = 0) {
        ASSERT_TRUE(DDInit(direct3D, nullptr, 640, 480, bits, false, windowed, 1, 60, false, table, definitions, count));
        Display& d = TheDisplay();
        for (int i = 0; i < 256; ++i) {
            uint32_t rgb = TestPaletteRgb(i);
            d.palette[static_cast<size_t>(i)] = {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 0};
        }
        d.loadedPalette = d.palette;
        DDSetPaletteEntries(d.palette, 0, 256);
        DDSetTransmit(255, 0, 255);
    }

    static Display& D() { return TheDisplay(); }
    static bool Contains(const std::vector<std::string>& lines, const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
    static DDSURFACEDATA* Back() { return &TheDisplay().backBuffer; }

    // The packed pixel, and the pixel as ARGB, of a surface's own pixels.
    static uint32_t Packed(DDSURFACEDATA& surface, int x, int y) { return PlaneOf(&surface)->Get(x, y); }
    static uint32_t Argb(DDSURFACEDATA& surface, int x, int y) {
        const PixelPlane* plane = PlaneOf(&surface);
        return DecodeArgb(plane->Format(), plane->Get(x, y));
    }

    std::map<std::string, SourceImage> images;
    CapturePort port;
};

}  // namespace qm::test
