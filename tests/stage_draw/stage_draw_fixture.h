// A stage built in code, drawn on an 8-bit DirectDraw display (back buffer
// pixels are palette numbers) with the fixed surface table loaded from
// patterned test images: every pixel of a sheet differs from its
// neighbours, so a test can tell which cell, row or mirrored copy landed
// where by comparing the back buffer with the sheet.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/stage_fixture.h"
#include "gfx/draw.h"
#include "gfx/gfx_fixture.h"
#include "gfx/images/fixed_surfaces.h"
#include "stage_draw/stage_draw.h"

namespace qm::test {

// Palette numbers 1..240 in a pattern that changes with every step in x
// and in y; never 0, the transparent colour.
inline int PatternColour(int x, int y) { return 1 + (x * 3 + y * 7) % 240; }

class StageDrawTest : public GfxTest, public StageBuilder {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        auto pattern = [](int width, int height) {
            return MakeIndexedImage(width, height, TestColourTable(), PatternColour);
        };
        images["bmp\\Block.bmp"] = pattern(64, 480);
        images["bmp\\Character1.bmp"] = pattern(256, 480);
        images["bmp\\Item.bmp"] = pattern(128, 480);
        images["bmp\\Shot.bmp"] = pattern(128, 480);
        images["bmp\\Mark.bmp"] = pattern(64, 480);
        images["bmp\\Accessory.bmp"] = pattern(128, 224);
        images["bmp\\StatusWindow.bmp"] = pattern(640, 20);
        images["bmp\\Word.bmp"] = pattern(320, 192);
        images["bmp\\back\\wide.bmp"] = pattern(100, 60);
        images["bmp\\back\\clear.bmp"] = MakeIndexedImage(100, 60, TestColourTable(), [](int x, int) {
            return x < 50 ? 0 : 77;
        });
        Make(40, 20);
        model.ShowStatusBar = 0;
        model.ZOrderDrawing = 0;
        state.Reset();
    }

    void TearDown() override {
        UseStageBackgrounds(FixedSurfaces().definitions, {});
        GfxTest::TearDown();
    }

    // The display with the sheets loaded and the backgrounds named.
    void Open(const std::vector<std::string>& backgrounds = {}, bool direct3D = false, int bits = 8) {
        FixedSurfaceTable& table = FixedSurfaces();
        UseStageBackgrounds(table.definitions, backgrounds);
        Init(direct3D, bits, true, table.surfaces.data(), table.definitions.data(), kFixedSurfaceCount);
        const std::vector<int> entries = {fixed::kBlockSheet,
                                          fixed::kBlockSheetCopy,
                                          fixed::kCharacterSheet1,
                                          fixed::kCharacterSheet1 + 1,
                                          fixed::kShotSheet,
                                          fixed::kShotSheetMirrored,
                                          fixed::kShotSheetCopy,
                                          fixed::kShotSheetCopyMirrored,
                                          fixed::kItemSheet,
                                          fixed::kItemSheetCopy,
                                          fixed::kMarkSheet,
                                          fixed::kStatusWindowImage,
                                          fixed::kAccessoryImage,
                                          fixed::kWordImage,
                                          fixed::kFirstBackgroundLayer,
                                          fixed::kFirstBackgroundLayer + 1,
                                          fixed::kShotCells,
                                          fixed::kShotCellsMirrored,
                                          fixed::kViewMask};
        ASSERT_TRUE(LoadFixedSurfaces(entries));
    }

    void Draw(bool frozen = false) {
        StageDrawFlags flags;
        flags.playing = !frozen;
        flags.frozen = frozen;
        flags.inPlay = !frozen;
        DrawStage(stage, state, flags);
    }

    static int Pixel(int x, int y) { return static_cast<int>(Packed(*Back(), x, y)); }
    static int Source(int surface, int x, int y) { return static_cast<int>(Packed(*FixedSurfaceAt(surface), x, y)); }
    // Whether the back buffer's width x height at (x, y) is a copy of the
    // surface's rectangle at (sourceX, sourceY).
    static bool Shows(int x, int y, int width, int height, int surface, int sourceX, int sourceY) {
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                if (Pixel(x + column, y + row) != Source(surface, sourceX + column, sourceY + row)) return false;
        return true;
    }

    StageDrawState state;
};

}  // namespace qm::test
