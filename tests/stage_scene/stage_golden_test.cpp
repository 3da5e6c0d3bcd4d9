// The demo's first stage as the stage scene draws it, frame by frame, on
// every back end and depth: the presented frames are pinned by their
// hashes. Text is drawn with the tests' bitmap font, so the frames do not
// depend on the fonts installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "data/databases/databases.h"
#include "data/game_path.h"
#include "data/project_paths.h"
#include "data/project_settings.h"
#include "flow/flow_behaviour.h"
#include "gfx/font/test_bitmap_font.h"
#include "gfx/game_bitmaps.h"
#include "gfx/game_fonts.h"
#include "gfx/gfx_fixture.h"
#include "gfx/images/fixed_surfaces.h"
#include "gfx/images/palette_variant.h"
#include "gfx/palette.h"
#include "gfx/present.h"
#include "shell/game.h"
#include "stage_load/stage_load.h"
#include "stage_model/common_palette.h"
#include "stage_scene/stage_play_scene.h"

namespace qm::test {
namespace {

// The scene as the player runs it, with the characters' flows, and with a
// fixed seed.
class DemoStage final : public StagePlayScene {
public:
    using StagePlayScene::StagePlayScene;

protected:
    uint32_t ChooseSeed() override { return 1; }
};

std::filesystem::path Resolved(const std::string& name) {
    return ResolveGamePath(name, PathSource::Program).value_or(std::filesystem::path(name));
}

class StageGoldenTest : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        std::filesystem::current_path(QUILLMONT_DEMO_GAME);
        D().imageLoader = LoadGameBitmap;
        ASSERT_TRUE(LoadDatabases(Resolved));
        ASSERT_TRUE(ProjectSettings().Load(Resolved(paths::kProjectSettings)));
        ASSERT_TRUE(LoadCommonPalette(CommonPalette(), paths::kCommonPalette, false));
        ASSERT_TRUE(LoadStageFile("data\\stg4\\s01.stg4", true, PathSource::Program, false, nullptr, nullptr,
                                  [] { return true; }));
    }

    void TearDown() override {
        ReleaseGameFonts();
        GfxTest::TearDown();
    }

    // The display as start-up leaves it: the table, the palette image's
    // colours and transparent colour, the start-up images and the fonts.
    void Start(bool direct3D, int bits) {
        FixedSurfaceTable& table = FixedSurfaces();
        ASSERT_TRUE(DDInit(direct3D, nullptr, 640, 480, bits, false, true, 1, 60, false, table.surfaces.data(),
                           table.definitions.data(), kFixedSurfaceCount));
        Display& d = D();
        d.verticalSync = true;  // no pacing in the test
        const std::string palette = table.definitions[fixed::kPaletteImage].fileName;
        ASSERT_TRUE(DDLoadPaletteFromFile(d.palette, palette));
        d.loadedPalette = d.palette;
        ASSERT_TRUE(SetTrans(palette));
        if (!direct3D && bits == 8) {
            ASSERT_TRUE(LoadPaletteVariant(0));
        }
        const std::array<int, 3> startUpImages = {fixed::kDebugImage, fixed::kSymbolImage, fixed::kWindowImage};
        ASSERT_TRUE(LoadFixedSurfaces(startUpImages));
        TestGlyphFactory glyphs;
        ASSERT_TRUE(CreateGameFonts(FixedSurfaceAt(fixed::kWindowImage), FixedSurfaceAt(fixed::kSymbolImage),
                                    ProjectSettings(), true, glyphs.Factory()));
    }

    // The hashes of the frames presented at the frames asked for.
    std::map<int, uint64_t> Play(const std::vector<int>& frames) {
        StagePlayRules rules;
        rules.testPlay = true;
        Game().previousScene = SCENE_TITLE;
        std::map<int, uint64_t> hashes;
        {
            DemoStage scene(Stage(), rules, std::make_unique<FlowBehaviour>());
            for (int frame = 1; frame <= frames.back(); ++frame) {
                scene.Update();
                EXPECT_TRUE(DDPresent(60));
                if (std::find(frames.begin(), frames.end(), frame) != frames.end())
                    hashes[frame] = FrameHash(port.frames.back());
                port.frames.clear();
            }
        }
        return hashes;
    }
};

TEST_F(StageGoldenTest, TheDemosFirstStageLooksTheSameOnEveryRun) {
    // Frame 8 fades in, 60 shows the ready banner, 150 is in play with the
    // characters landed and walking and the clouds drifted on. The exact
    // colours of 8 and 32 bits agree across the back ends.
    const std::vector<int> frames = {8, 60, 150};
    const struct {
        const char* name;
        bool direct3D;
        int bits;
        std::vector<uint64_t> hashes;
    } cases[] = {
        {"DirectDraw 8", false, 8, {0xf7d17bd32f9aedddu, 0x042c811f0d9da2e0u, 0x579632012f53190au}},
        {"DirectDraw 16", false, 16, {0x247719bf03350b73u, 0xb057e009e124c4dfu, 0x4c695abe7c222bc8u}},
        {"DirectDraw 32", false, 32, {0x6f1b2afbd012c662u, 0x042c811f0d9da2e0u, 0x579632012f53190au}},
        {"Direct3D 16", true, 16, {0x99f3486283573cfcu, 0x91e202194a941f11u, 0xb168403d9c1755a3u}},
        {"Direct3D 32", true, 32, {0x357ed77857afea39u, 0x042c811f0d9da2e0u, 0x579632012f53190au}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.direct3D, c.bits);
        const std::map<int, uint64_t> hashes = Play(frames);
        for (size_t i = 0; i < frames.size(); ++i)
            EXPECT_EQ(hashes.at(frames[i]), c.hashes[i])
                << c.name << " frame " << frames[i] << std::hex << " 0x" << hashes.at(frames[i]);
        ReleaseGameFonts();
        DDRelease();
    }
}

}  // namespace
}  // namespace qm::test
