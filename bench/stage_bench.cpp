// The running stage's update alone, one frame per iteration: a generated
// 200 x 30 block stage at collision level 10 with a floor, platforms and
// gaps, and a crowd of computer characters that patrol by their flows (a
// ground turn-around move that turns back at ledges, and a turn when a wall
// is met), all awake.
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "data/project_settings.h"
#include "engine/running_stage.h"
#include "flow/flow_behaviour.h"
#include "progress/progress.h"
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
    return {flow(kTriggerAlways, walk), flow(kTriggerHitBlockLeft, turn(1)), flow(kTriggerHitBlockRight, turn(0))};
}

cEdStage CrowdedStage(int characters) {
    cEdStage stage;
    stage.Width = 200;
    stage.Height = 30;
    stage.SetHitLevel(10);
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
    hero.posX = 2;
    hero.posY = 27;
    stage.PlacedCharas.push_back(hero);
    for (int i = 0; i < characters; ++i) {
        cEdChara walker;
        walker.graphicNumber = 1;
        walker.isComputer = 1;
        walker.faction = 1;
        walker.maxHitPoints = 5;
        walker.activeRange = 3;
        walker.facing = static_cast<uint8_t>(i % 2);
        walker.directionFixed = 1;
        walker.flows = flows;
        walker.posX = static_cast<uint16_t>(3 + (i * 7) % 195);
        walker.posY = static_cast<uint16_t>(2 + (i * 3) % 18);
        stage.PlacedCharas.push_back(walker);
    }
    return stage;
}

void BM_StageUpdate(benchmark::State& state) {
    cProjectSettings settings;
    cProgress progress;
    FlowBehaviour behaviour;
    RunningStage stage(settings, progress, behaviour);
    const cEdStage model = CrowdedStage(static_cast<int>(state.range(0)));
    stage.SetUp(model, 1);
    // A second into play, with everybody landed and walking.
    for (int frame = 0; frame < 60; ++frame) stage.PlayFrame();
    for (auto _ : state) {
        stage.PlayFrame();
        stage.sounds.clear();
        if (stage.heroLost) stage.SetUp(model, 1);
    }
    state.counters["characters"] = static_cast<double>(stage.characters.Size());
}
BENCHMARK(BM_StageUpdate)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm

BENCHMARK_MAIN();
