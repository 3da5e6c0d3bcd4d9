// The running stage, one frame per iteration: a generated 200 x 30 block
// stage at collision level 10 with a floor, platforms and gaps, and a crowd
// of computer characters that patrol by their flows (a ground turn-around
// move that turns back at ledges, and a turn when a wall is met), all
// awake, in two factions that fire at each other: every walker shoots once
// a second, and its shots live two seconds, so two shots a walker (1000
// for the 500) fly at any time. Its update alone, and the drawing of one of its frames
// with eight background layers on each back end. And the loading of every
// stage of the demo game and of the crowded one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/project_settings.h"
#include "engine/running_stage.h"
#include "flow/flow_behaviour.h"
#include "gfx/display.h"
#include "gfx/game_bitmaps.h"
#include "gfx/images/fixed_surfaces.h"
#include "gfx/palette.h"
#include "progress/progress.h"
#include "stage_draw/stage_draw.h"
#include "stage_model/move.h"

namespace qm {
namespace {

// A walker's flows: it walks at 1.5 dots a frame and turns back at ledges,
// and turns round when a wall stops it.
std::vector<cEdFlow> WalkerFlows() {
    auto flow = [](uint8_t trigger, cCmd command) {
        cEdFlow f;
        f.trigger = trigger;
        f.commands = {std::move(command)};
        return f;
    };
    cCmd walk;
    walk.type = static_cast<uint8_t>(CommandKind::GroundTurnMove);
    walk.time = 10;
    cEdMove move;
    move.speed = 15;
    walk.move = std::make_shared<const cEdMove>(move);
    auto turn = [](int32_t facing) {
        cCmd command;
        command.type = static_cast<uint8_t>(CommandKind::Turn);
        command.time = 1;
        command.params = {facing};
        return command;
    };
    // A wait of nine tenths of a second, then for a tenth a shot ahead
    // that flies through blocks and through the characters it hits,
    // harmless, for two seconds: the shots keep their number, and every
    // one is tested against the other faction.
    cCmd wait;
    wait.type = static_cast<uint8_t>(CommandKind::Wait);
    wait.time = 9;
    cCmd fire;
    fire.type = static_cast<uint8_t>(CommandKind::Shot);
    fire.time = 1;
    cEdShot shot;
    shot.count = 1;
    shot.graphicNumber = 1;
    shot.ownerFaction = 1;
    shot.sizeLevel = 1;
    shot.speed = 20;
    shot.lifetimeOn = 1;
    shot.lifetime = 20;
    shot.passBlocks = 1;
    shot.piercesCharacters = 1;
    fire.shot = std::make_shared<const cEdShot>(shot);
    cEdFlow shooting;
    shooting.trigger = kTriggerAlways;
    shooting.commands = {wait, fire};
    return {flow(kTriggerAlways, walk), flow(kTriggerHitBlockLeft, turn(1)), flow(kTriggerHitBlockRight, turn(0)),
            shooting};
}

// The crowd stands in the first `columns` columns.
cEdStage CrowdedStage(int characters, int columns = 195) {
    cEdStage stage;
    stage.Width = 200;
    stage.Height = 30;
    stage.SetHitLevel(10);
    // The crowd's shots fly wherever the view is.
    stage.EraseRanges[kEraseComputerShots] = cEdEraseRange();
    auto block = [&stage](int column, int row) {
        cEdBlock b;
        b.graphicNumber = 1;
        b.collision = 1;
        b.passFaction = kNoPassFaction;
        b.posX = static_cast<uint16_t>(column);
        b.posY = static_cast<uint16_t>(row);
        stage.PlacedBlocks.push_back(b);
    };
    const std::vector<cEdFlow> flows = WalkerFlows();
    for (int column = 0; column < 200; ++column) {
        block(column, 29);                                     // the floor
        if (column % 10 < 6) block(column, 20 + column % 7);   // platforms at many heights
        if (column % 37 == 0 || column == 199) block(column, 28);  // walls to turn at
    }
    cEdChara hero;
    hero.graphicNumber = 1;
    hero.isComputer = 0;
    hero.maxHitPoints = 100;
    hero.invincible = 2;  // the crowd's shots pass through the hero
    hero.posX = 2;
    hero.posY = 27;
    stage.PlacedCharas.push_back(hero);
    for (int i = 0; i < characters; ++i) {
        cEdChara walker;
        walker.graphicNumber = 1;
        walker.isComputer = 1;
        walker.faction = static_cast<uint8_t>(1 + i % 2);
        walker.maxHitPoints = 5;
        walker.activeRange = 3;
        walker.facing = static_cast<uint8_t>(i % 2);
        walker.directionFixed = 1;
        walker.flows = flows;
        walker.posX = static_cast<uint16_t>(3 + (i * 7) % columns);
        walker.posY = static_cast<uint16_t>(2 + (i * 3) % 18);
        stage.PlacedCharas.push_back(walker);
    }
    return stage;
}

constexpr int kWarmUpFrames = 180;

void BM_StageUpdate(benchmark::State& state) {
    cProjectSettings settings;
    cProgress progress;
    FlowBehaviour behaviour;
    RunningStage stage(settings, progress, behaviour);
    const cEdStage model = CrowdedStage(static_cast<int>(state.range(0)));
    stage.SetUp(model, 1);
    // Three seconds into play, with everybody landed and walking and the
    // shots at their full number.
    for (int frame = 0; frame < kWarmUpFrames; ++frame) stage.PlayFrame();
    size_t shots = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        stage.PlayFrame();
        stage.sounds.clear();
        shots += stage.shots.Size();
        ++frames;
        if (stage.heroLost) stage.SetUp(model, 1);
    }
    state.counters["characters"] = static_cast<double>(stage.characters.Size());
    state.counters["shots"] = frames > 0 ? static_cast<double>(shots) / static_cast<double>(frames) : 0;
}
// The cost per frame at 125, 250, 500 and 1000 characters (and twice as
// many shots) shows how it grows with the crowd.
void ByCrowd(benchmark::internal::Benchmark* b) {
    for (int characters : {125, 250, 500, 1000}) b->Arg(characters);
}
BENCHMARK(BM_StageUpdate)->ArgName("characters")->Apply(ByCrowd)->Unit(benchmark::kMicrosecond);

// Sheets of 32 x 32 cells in 8 x 8 blocks of colour, a fifth of the blocks
// transparent; the background layers are 320 x 240 pictures, every one but
// the first with transparent holes.
SourceImage BenchImage(const std::string& name) {
    const bool sheet = name.find("back") == std::string::npos;
    const bool opaque = name.find("layer0") != std::string::npos;
    const int width = sheet ? 256 : 320, height = sheet ? 480 : 240;
    SourceImage image{width, height, 8, {}, {}, {}};
    for (int i = 0; i < 256; ++i) image.colourTable.push_back(i == 0 ? 0xFF00FF : uint32_t(i) * 0x010305u);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int block = x / 8 + 3 * (y / 8);
            image.indices.push_back(static_cast<uint8_t>(!opaque && block % 5 == 0 ? 0 : 1 + block % 250));
        }
    return image;
}

// The stage drawn on a display of the back end asked for, with the fixed
// surfaces it uses, a status bar and the time.
void BM_StageDraw(benchmark::State& state) {
    const bool direct3D = state.range(0) != 0;
    const int bits = static_cast<int>(state.range(1));
    Display& display = TheDisplay();
    display.imageLoader = [](const std::string& name) { return BenchImage(name); };
    FixedSurfaceTable& table = FixedSurfaces();
    std::vector<std::string> layers;
    for (int layer = 0; layer < 8; ++layer) layers.push_back("bmp\\back\\layer" + std::to_string(layer) + ".bmp");
    UseStageBackgrounds(table.definitions, layers);
    DDInit(direct3D, nullptr, 640, 480, bits, true, true, 1, 60, false, table.surfaces.data(), table.definitions.data(),
           kFixedSurfaceCount);
    DDSetTransmit(255, 0, 255);
    LoadFixedSurfaces(fixed_loads::StagePlay());

    cProjectSettings settings;
    cProgress progress;
    FlowBehaviour behaviour;
    RunningStage stage(settings, progress, behaviour);
    // All of the crowd under the view, which stays at the stage's left end.
    cEdStage model = CrowdedStage(static_cast<int>(state.range(2)), 17);
    model.Backgrounds.resize(8);
    for (size_t layer = 0; layer < 8; ++layer) {
        model.Backgrounds[layer].RateX = 0.1 * static_cast<double>(layer);
        model.Backgrounds[layer].FrontLayer = layer >= 6 ? 1 : 0;
        model.Backgrounds[layer].AutoX = layer % 2;
        model.Backgrounds[layer].AutoSpeedX = 0.5;
    }
    model.ShowStatusBar = 1;
    model.TimeLimitOn = 1;
    stage.SetUp(model, 1);
    for (int frame = 0; frame < kWarmUpFrames; ++frame) stage.PlayFrame();
    StageDrawState picture;
    PrepareStagePicture(stage, picture);
    StageDrawFlags flags;
    flags.playing = true;
    flags.frozen = false;
    flags.inPlay = true;
    for (auto _ : state) DrawStage(stage, picture, flags);
    int onScreen = 0;
    for (size_t index = 0; index < stage.characters.Size(); ++index) onScreen += stage.characters.At(index).onScreen;
    state.counters["characters"] = static_cast<double>(stage.characters.Size());
    state.counters["on_screen"] = onScreen;
    state.counters["shots"] = static_cast<double>(stage.shots.Size());

    DDRelease();
    UseStageBackgrounds(table.definitions, {});
    display.imageLoader = LoadGameBitmap;
}
void ByBackEndAndCrowd(benchmark::internal::Benchmark* b) {
    b->ArgNames({"direct3d", "bits", "characters"});
    for (auto [direct3D, bits] : {std::pair{0, 8}, std::pair{0, 32}, std::pair{1, 32}})
        for (int characters : {125, 250, 500, 1000}) b->Args({direct3D, bits, characters});
}
BENCHMARK(BM_StageDraw)->Apply(ByBackEndAndCrowd)->Unit(benchmark::kMicrosecond);

// A stage start's own work on one stage file, in milliseconds: the file
// read and checked, the flows for test play dropped, and the running stage
// built from it (its images are the display's, loaded with the scene's
// fixed images).
void StageLoad(benchmark::State& state, const std::filesystem::path& file) {
    cProjectSettings settings;
    cProgress progress;
    FlowBehaviour behaviour;
    size_t characters = 0;
    for (auto _ : state) {
        cEdStage model;
        if (!model.Load(file)) {
            state.SkipWithError("the stage file cannot be read");
            return;
        }
        model.RemoveTestPlayFlows();
        RunningStage stage(settings, progress, behaviour);
        if (!stage.SetUp(model, 1)) {
            state.SkipWithError("the stage cannot be set up");
            return;
        }
        characters = stage.characters.Size();
    }
    state.counters["characters"] = static_cast<double>(characters);
}

// The demo game's stages (built beside the benchmarks) and the crowded
// stage with 500 characters, saved to a file of its own.
void RegisterStageLoads() {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(QM_DEMO_STAGE_DIR, error))
        if (entry.path().filename().string().find(".stg4_") != std::string::npos) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    const std::filesystem::path crowded = std::filesystem::temp_directory_path() / "stage_bench_crowded.stg4_000";
    if (CrowdedStage(500).Save(crowded)) files.push_back(crowded);
    for (const std::filesystem::path& file : files) {
        std::string name = "BM_StageLoad/";
        name += file.filename().string();
        benchmark::RegisterBenchmark(name.c_str(), [file](benchmark::State& state) { StageLoad(state, file); })
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace
}  // namespace qm

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    qm::RegisterStageLoads();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
