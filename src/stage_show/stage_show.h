// What a running stage shows besides its objects: messages, pictures,
// effect animations, the screen effect, the character effects and the
// screen colour, with the game wait that holds play while they are shown.
// The stage scene owns one and hands it to the running stage as its
// StageEffects; the stage picture draws its lists at their steps.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "data/databases/bitmap.h"
#include "data/databases/effects.h"
#include "data/databases/media.h"
#include "engine/stage_effects.h"
#include "stage_show/effect_animations.h"
#include "stage_show/effect_run.h"
#include "stage_show/screen_colour.h"
#include "stage_show/screen_effects.h"
#include "stage_show/stage_messages.h"
#include "stage_show/stage_pictures.h"

namespace qm {

enum WaitKind : int32_t { kWaitGame = 0, kWaitMessage = 1, kWaitEffect = 2, kWaitPicture = 3, kWaitExtraLife = 4 };

// What holds the game: read by every frame of the held loop.
struct GameWait {
    int32_t kind = kWaitGame;
    bool waitForKey = false;
    int32_t frames = 0;
    int32_t keyDelay = 0;  // frames before the key is taken
};

// The stage's nested frame loop. Each frame polls the input and calls
// `frame` with the buttons down; while it returns true the stage is drawn
// frozen and the frame presented.
class HoldLoop {
public:
    virtual ~HoldLoop() = default;
    virtual void Run(const std::function<bool(uint16_t buttons)>& frame) = 0;
};

// A character's effect, and the counter and visibility that its blink,
// wave and translucency share from one effect to the next.
struct CharaEffectState {
    int32_t characterId = -1;
    EffectRun run;
    int32_t counter = 0;
    bool visible = false;
};

class StageShow final : public StageEffects {
public:
    // ---- about the run, set once by the owner
    std::span<const cDbPicture> pictureEntries;
    std::span<const cDbEffect> effectEntries;
    // The entries' animations, as UseEffectEntries prepared them.
    std::vector<cDbAnime> effectAnimes;
    std::span<const cDbBitmap> dedicatedImages;
    PreparedEffects screenEffects;
    PreparedEffects charaEffects;
    HoldLoop* holdLoop = nullptr;
    bool videoStretch = false;

    // ---- of this play
    std::vector<StageMessage> messages;
    std::vector<StagePicture> pictures;
    std::vector<EffectAnimation> animations;
    EffectRun screenEffect;
    std::vector<CharaEffectState> charaEffectStates;
    ScreenColour screenColour;
    GameWait wait;

    // The Effect database the effect animations play.
    void UseEffectEntries(std::span<const cDbEffect> entries);
    // Empties every list and zeroes the wait: the stage set up again.
    void Reset();

    void ShowMessage(RunningStage& stage, Character& speaker, const cCmd& command, bool chained) override;
    void ShowPicture(RunningStage& stage, Character& owner, const cCmd& command) override;
    void HoldGame(RunningStage& stage, int32_t frames) override;
    void PlayEffect(RunningStage& stage, Character& owner, const cCmd& command) override;
    void StartCharaEffect(RunningStage& stage, Character& character, int32_t number, int32_t mode,
                          bool repeat) override;
    void StartScreenEffect(RunningStage& stage, int32_t number, int32_t mode, bool repeat) override;
    void ChangeScreenColour(RunningStage& stage, const cCmd& command) override;
    void ShowItemNotice(RunningStage& stage, const cEdItem& item) override;
    void ShowHitEffect(RunningStage& stage, int32_t number, const DotRect& victim, const DotRect& attacker,
                       int32_t level) override;
    std::vector<int32_t> ShownMessageIds() const override;
    int32_t RunningScreenEffect() const override;

    // The icon of an extra life over the hero, holding the game while it
    // rises; it goes when the hold ends.
    void ShowExtraLife(RunningStage& stage);
    // Runs the held loop with the wait state as it stands.
    void RunHold(RunningStage& stage);
    void HoldGame(RunningStage& stage, int32_t kind, bool waitForKey, int32_t frames, bool noDelay);

    // ---- the stage picture's steps
    void DrawPictures(RunningStage& stage, int32_t layer, bool frozen);
    void DrawEffectAnimations(RunningStage& stage, bool frozen);
    void DrawMessages(RunningStage& stage, bool frozen);
    // The character's running effect, or null.
    CharaEffectState* CharaEffectOf(int32_t characterId);

private:
    StageMessage* FindMessage(int32_t id);
    void RemoveMessage(uint32_t serial);
    void RemovePicture(uint32_t serial);

    // Tells entries apart when one held the game and must go afterwards.
    uint32_t nextSerial_ = 1;
};

}  // namespace qm
