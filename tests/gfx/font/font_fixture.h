// A display with the test palette, a window image and an icon image, fonts
// drawn with the test bitmap font, and a look at where their ink landed.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "gfx/draw.h"
#include "gfx/font.h"
#include "gfx/font/test_bitmap_font.h"
#include "gfx/gfx_fixture.h"
#include "gfx/surface_ops.h"
#include "platform/text_encoding.h"

namespace qm {
inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << "(" << r.x << ", " << r.y << ") " << r.width << " x " << r.height;
}
}  // namespace qm

namespace qm::test {

inline constexpr uint32_t kTextColour = 241;
inline constexpr uint32_t kWindowColour = 240;
// Icon k of the icon image is a 16 x 16 square of palette number
// kFirstIconColour + k.
inline constexpr int kFirstIconColour = 100;

// The back ends and depths a layout must come out the same on.
struct BackEndCase {
    const char* name;
    bool direct3D;
    int bits;
};
inline constexpr BackEndCase kLayoutBackEnds[] = {
    {"DirectDraw 8", false, 8},
    {"DirectDraw 32", false, 32},
    {"Direct3D 32", true, 32},
};

class FontTest : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        images["Window.bmp"] = MakeIndexedImage(200, 100, TestColourTable(),
                                                [](int x, int y) { return (x + y) % 9 == 0 ? 0 : 20 + (x * y) % 40; });
        images["Symbol.bmp"] = MakeIndexedImage(16 * 26, 16, TestColourTable(),
                                                [](int x, int) { return kFirstIconColour + x / 16; });
    }

    void TearDown() override {
        DDReleaseSurface(&windowImage);
        DDReleaseSurface(&iconImage);
        GfxTest::TearDown();
    }

    // A running display with the two images loaded.
    void Init(bool direct3D, int bits, bool windowed = true) {
        GfxTest::Init(direct3D, bits, windowed);
        ASSERT_EQ(DDCreateSurfaceFromFile(&windowImage, "Window.bmp", true, false, DTMEMORYTYPE_VIDEO_RT, nullptr, 0,
                                          0, false),
                  kSurfaceOk);
        ASSERT_EQ(DDCreateSurfaceFromFile(&iconImage, "Symbol.bmp", true, false, DTMEMORYTYPE_VIDEO_RT, nullptr, 0, 0,
                                          false),
                  kSurfaceOk);
        DDFill(Back(), 16);
    }

    // Runs `check` on a fresh display of each layout back end; fonts it
    // makes are released before the display.
    template <class Check>
    void ForEachBackEnd(Check check) {
        for (const BackEndCase& c : kLayoutBackEnds) {
            SCOPED_TRACE(c.name);
            Init(c.direct3D, c.bits);
            check(c);
            DDReleaseSurface(&windowImage);
            DDReleaseSurface(&iconImage);
            DDRelease();
        }
    }

    FontDefinition Definition(int glyphHeight, int advance, int lineHeight, bool cache = false) {
        FontDefinition d;
        d.faceName = Utf8ToCp932("ＭＳ ゴシック");
        d.glyphHeight = glyphHeight;
        d.advance = advance;
        d.lineHeight = lineHeight;
        d.textColour = kTextColour;
        d.windowColour = kWindowColour;
        d.windowImage = &windowImage;
        d.iconImage = &iconImage;
        d.glyphCache = cache;
        return d;
    }

    static void Create(Font& font, const FontDefinition& definition) {
        ASSERT_TRUE(font.CreateFont(definition, std::make_unique<TestBitmapFont>(definition.glyphHeight)));
    }

    // The colour of a back-buffer pixel: the palette index on the 8-bit
    // screen, else 0xRRGGBB.
    static uint32_t Colour(int x, int y) {
        if (D().screenFormat == PixelFormat::Index8) return Packed(*Back(), x, y);
        return Argb(*Back(), x, y) & 0xFFFFFFu;
    }
    static uint32_t PaletteColour(uint32_t number) {
        return D().screenFormat == PixelFormat::Index8 ? number : TestPaletteRgb(static_cast<int>(number));
    }

    // The smallest rectangle holding every pixel of a palette colour in
    // the region; width 0 when there is none.
    static Rect InkBox(const Rect& region, uint32_t paletteNumber = kTextColour) {
        int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
        for (int y = region.y; y < region.y + region.height; ++y)
            for (int x = region.x; x < region.x + region.width; ++x)
                if (Colour(x, y) == PaletteColour(paletteNumber)) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        if (right < 0) return {0, 0, 0, 0};
        return {left, top, right - left + 1, bottom - top + 1};
    }

    // Every pixel of a back-buffer rectangle, to compare two drawings.
    static std::vector<uint32_t> Pixels(const Rect& region) {
        std::vector<uint32_t> pixels;
        for (int y = region.y; y < region.y + region.height; ++y)
            for (int x = region.x; x < region.x + region.width; ++x) pixels.push_back(Colour(x, y));
        return pixels;
    }

    DDSURFACEDATA windowImage;
    DDSURFACEDATA iconImage;
};

}  // namespace qm::test
