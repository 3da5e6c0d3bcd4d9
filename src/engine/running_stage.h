// The running stage: everything of one play of a stage, built from the
// stage model by SetUp and advanced frame by frame by PlayFrame. It owns
// its working copy of the stage, the block map, the hero and the other
// characters, the scroll axes, the play clock, the stage variables and its
// own seeded random generator, and is handed to every step of play, so a
// test or a benchmark can build and step a stage without any process-wide
// state. The stage play scene drives it through its phases, reads the
// input and draws it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "data/databases/anime.h"
#include "data/databases/sword.h"
#include "engine/block_map.h"
#include "engine/character.h"
#include "engine/character_list.h"
#include "engine/object_list.h"
#include "engine/play_clock.h"
#include "engine/scroll_axis.h"
#include "engine/shot.h"
#include "engine/stage_behaviour.h"
#include "engine/stage_effects.h"
#include "engine/stage_input.h"
#include "engine/stage_item.h"
#include "platform/random.h"
#include "progress/progress.h"
#include "stage_model/palette_sources.h"
#include "stage_model/stage.h"

namespace qm {

class cProjectSettings;

// What the clear and miss requests of the flows ask for.
enum ClearRequest : int32_t { kNoRequest = 0, kClearRequested = 1, kMissRequested = 2 };

// How a step of play ends the frame, when it does.
enum class StepResult { kGoOn, kClear, kMiss, kEndFrame };

// How a frame of play ended.
enum class FrameEnd {
    kPlayed,      // every sub-step ran: the frame is drawn
    kClear,       // the stage is cleared
    kHeroLost,    // the hero was lost (and, unless a clear came of it, dies)
    kEndedEarly,  // the frame stopped short and is not drawn
};

// The system sounds the engine asks for.
enum SystemSound : int32_t {
    kSoundDecide = 1,
    kSoundRefuse = 3,
    kSoundPause = 4,
    kSoundContact = 7,
    kSoundMiss = 8,
    kSoundDefeat = 9,
    kSoundSpring = 10,
    kSoundClear = 14,
};

constexpr int32_t kStageVariables = 1000;

// Music the stage asked for: the stage music `number` (0 stops it), looping or not.
struct MusicRequest {
    int32_t number = 0;
    int32_t loop = 0;
};

// Where a clear asked for by a flow leads: the stage number that follows
// (0 none), a stage file named instead, or the end of the world.
struct StageClearOrder {
    int32_t nextStageNumber = 0;
    std::string nextStagePath;
    bool worldClear = false;
};

class RunningStage {
public:
    RunningStage(const cProjectSettings& settings, cProgress& progress, StageBehaviour& behaviour);
    RunningStage(const RunningStage&) = delete;
    RunningStage& operator=(const RunningStage&) = delete;

    // Builds the stage from `model` (the steps of a stage set-up that are
    // the stage's own), its generator seeded with `seed`. False when the
    // block map cannot be made; the stage is then empty.
    bool SetUp(const cEdStage& model, uint32_t seed);
    // One frame of play: the play clock and time limit, the once-a-frame
    // resets and the sub-steps.
    FrameEnd PlayFrame();

    // ---- what the steps share
    const cProjectSettings& settings;
    cProgress& progress;
    StageBehaviour& behaviour;

    cEdStage stage;  // the working copy this play changes
    // The common palette's lists, which item floors and summons may name.
    PaletteLists commonPalette;
    // The animations of the AnimeSet and Anime databases.
    std::span<const cDbAnimeSet> animeSets;
    std::span<const cDbAnime> animes;
    ScrollAxis scrollX, scrollY;
    PlayClock clock;
    BlockMap blocks;
    std::unique_ptr<Character> hero;
    CharacterList characters;
    ObjectList<Shot> shots;  // swords among them
    ObjectList<StageItem> items;
    // The sword types of the SwordType database, which swords step through.
    std::span<const cDbSwordType> swordTypes;
    // Messages, pictures and effects; traced until the scene gives its own.
    StageEffects* effects = &tracedEffects_;
    std::vector<int32_t> variables = std::vector<int32_t>(kStageVariables, 0);
    // The player input of the frame being played; the scene advances it
    // before each frame.
    StageInput input;
    Random random;
    uint32_t randomSeed = 0;

    int32_t frameCount = 0;     // frames played since the set-up
    int32_t subStepIndex = 0;   // 1-based, within the frame
    int32_t subStepTotal = 0;   // since the set-up
    int32_t clearRequest = kNoRequest;
    bool killPending = false;
    // The hero was lost: play goes on with the hero frozen until its death
    // animation has ended.
    bool heroLost = false;
    bool eraseOffscreenCharacters = false;
    bool eraseOffscreenBlockCharacters = false;
    bool eraseOffscreenItems = false;
    std::vector<uint8_t> hitCheckSubStepTable;
    // Constants of this play, from the stage's collision level.
    int32_t SubStepsPerFrame = 1;
    double SubStepDivisor = 1;
    double GravityPerSubStep = 0;
    // The system sounds asked for since the scene last took them, in order.
    std::vector<int32_t> sounds;
    // The music asked for since the scene last took it, in order.
    std::vector<MusicRequest> music;
    StageClearOrder clearOrder;
    // Items given while giving an item: an item that gives itself stops here.
    int32_t itemNesting = 0;
    // A sword without frames to swing has been reported.
    bool swordsMissingLogged = false;

    // ---- services of the steps
    void RequestClear() { clearRequest = kClearRequested; }
    void RequestMiss() { clearRequest = kMissRequested; }
    void PlaySound(int32_t index) { sounds.push_back(index); }
    // The hero or a character still on the stage, by id; null when gone.
    Character* FindCharacter(int32_t id);
    // Every character of the stage, the hero first.
    template <class Visit>
    void ForEachCharacter(Visit&& visit);
    // Takes a character off the stage at once: unlinked, out of its
    // faction group, skipped from then on; no death processing.
    void RemoveCharacter(Character& character);
    // The next id of a character made in this play.
    int32_t NextCharacterId() { return nextId_++; }
    // Shots and items count their ids apart from the characters'.
    Shot& AddShot(std::unique_ptr<Shot> shot);
    StageItem& AddItem(std::unique_ptr<StageItem> item);
    // A computer character beaten: its death processing, then its death
    // shown with sound 9 or its removal at once, as the project says.
    StepResult DefeatCharacter(Character& character);
    // A character made in play joins the stage with the next id.
    Character& AddCharacter(std::unique_ptr<Character> character);

private:
    FrameEnd LoseHero();
    StepResult RunSubStep(bool firstSubStep);
    void CountDownLifetimes();
    void SaveCharacterStates();
    StepResult StepCharacters(bool blockCharacters);
    StepResult CharacterStep(Character& character);
    StepResult HeroStep();
    StepResult ScanDeaths();
    void EraseOutsideObjects();
    void RestorePreviousRect(Character& hero);
    void DropRemoved();
    void RestoreSavedSize(Character& hero);

    void SetUpScroll();
    void DeriveEraseFlags();
    void CreateHero();
    void ApplyCarriedValues();
    void CreatePlacedCharacters();
    void RaiseStageStartTriggers();

    int32_t nextId_ = 0;
    int32_t nextShotId_ = 0;
    int32_t nextItemId_ = 0;
    TracedStageEffects tracedEffects_;
    // The hero's definition and values as carried from the stage before.
    cCarriedHero carried_;
};

template <class Visit>
void RunningStage::ForEachCharacter(Visit&& visit) {
    if (hero) visit(*hero);
    for (size_t index = 0; index < characters.Size(); ++index) visit(characters.At(index));
}

}  // namespace qm
