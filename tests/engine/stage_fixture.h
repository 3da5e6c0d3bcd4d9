// A small stage built in the test: blocks and characters placed by block
// column and row, the project's switches as the test sets them, and a
// behaviour: one that records the triggers raised, or the real flows.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/project_settings.h"
#include "engine/running_stage.h"
#include "progress/progress.h"

namespace qm::test {

// Records every trigger raised; a test may hook a reaction to one.
class RecordingBehaviour final : public StageBehaviour {
public:
    struct Raised {
        int32_t characterId;
        Trigger trigger;
        int32_t otherId;
    };
    std::vector<Raised> raised;
    std::vector<int32_t> stepped;  // ids of the characters whose flows ran, in order
    std::function<void(RunningStage&, Character&, Trigger)> onTrigger;
    // What a character's flows do in its action step.
    std::function<void(RunningStage&, Character&)> onStep;

    void CopyDefinitionFlows(RunningStage&, Character&) override {}
    void RaiseTrigger(RunningStage& stage, Character& c, Trigger trigger, Character* other, int32_t) override {
        raised.push_back({c.id, trigger, other ? other->id : kNoCharacter});
        if (onTrigger) onTrigger(stage, c, trigger);
    }
    bool StepFlows(RunningStage& stage, Character& c, bool dying) override {
        if (dying) return false;
        stepped.push_back(c.id);
        if (onStep) onStep(stage, c);
        return false;
    }
    void ResetFrameMarks(RunningStage&, Character&) override {}
    bool ConditionsHold(RunningStage&, const std::vector<cEdCond>&, bool, Character*) override {
        return conditionsHold;
    }
    bool conditionsHold = true;
    int32_t RunItemCommands(RunningStage&, const cEdItem&, Character&) override { return 0; }

    void Forget() {
        raised.clear();
        stepped.clear();
    }
    int Count(int32_t id, Trigger trigger) const {
        int count = 0;
        for (const Raised& r : raised) count += r.characterId == id && r.trigger == trigger;
        return count;
    }
};

// Builds a stage in code and plays it; tests of the engine, of the flows
// and of what draws a stage share it.
template <class Behaviour>
class BasicStageBuilder {
protected:
    // A stage of `width` x `height` blocks split into `subSteps` sub-steps.
    void Make(int32_t width, int32_t height, int32_t subSteps = 1) {
        model = cEdStage();
        model.Width = width;
        model.Height = height;
        model.SetHitLevel(subSteps);
        model.ContactsOnlyOnScreen = 0;
        if constexpr (requires { behaviour.Forget(); }) behaviour.Forget();
    }
    cEdBlock& Block(int32_t column, int32_t row, uint8_t collision = 1) {
        cEdBlock block;
        block.graphicNumber = 1;
        block.collision = collision;
        block.passFaction = kNoPassFaction;
        block.posX = static_cast<uint16_t>(column);
        block.posY = static_cast<uint16_t>(row);
        model.PlacedBlocks.push_back(block);
        return model.PlacedBlocks.back();
    }
    // A floor of solid blocks along `row` from `first` to `last`.
    void Floor(int32_t row, int32_t first, int32_t last) {
        for (int32_t column = first; column <= last; ++column) Block(column, row);
    }
    cEdChara& Chara(int32_t column, int32_t row, bool hero = false) {
        cEdChara chara;
        chara.graphicNumber = 1;
        chara.isComputer = hero ? 0 : 1;
        chara.faction = hero ? 0 : 1;
        chara.sizeLevel = 1;
        chara.maxHitPoints = 3;
        chara.activeRange = 3;  // awake anywhere unless the test says otherwise
        chara.posX = static_cast<uint16_t>(column);
        chara.posY = static_cast<uint16_t>(row);
        model.PlacedCharas.push_back(chara);
        return model.PlacedCharas.back();
    }
    cEdChara& Hero(int32_t column, int32_t row) { return Chara(column, row, true); }

    void Start(uint32_t seed = 1) { ASSERT_TRUE(stage.SetUp(model, seed)); }
    FrameEnd Frames(int count) {
        FrameEnd end = FrameEnd::kPlayed;
        for (int i = 0; i < count && end == FrameEnd::kPlayed; ++i) end = stage.PlayFrame();
        return end;
    }
    Character& Nth(size_t index) { return stage.characters.At(index); }

    cEdStage model;
    cProjectSettings settings;
    cProgress progress;
    Behaviour behaviour;
    RunningStage stage{settings, progress, behaviour};
};

template <class Behaviour>
class BasicStageTest : public ::testing::Test, public BasicStageBuilder<Behaviour> {};
using StageTest = BasicStageTest<RecordingBehaviour>;
using StageBuilder = BasicStageBuilder<RecordingBehaviour>;

// The left edge of block column `column` in stage dots.
inline double ColumnDot(int32_t column) { return (column + 10) * 32.0; }
inline double RowDot(int32_t row) { return (row + 10) * 32.0; }

}  // namespace qm::test
