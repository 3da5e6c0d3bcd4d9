// What play asks of the stage's messages, pictures and effects: the flow
// commands that show texts and pictures, tint or shake the screen, hold the
// game for a while, and the notices of items and the effects of hits.
// The stage scene answers with the real ones; until they exist, and in
// tests, each request is written to the debug trace.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/view_tests.h"

namespace qm {

class Character;
class RunningStage;
class cCmd;
class cEdItem;

class StageEffects {
public:
    virtual ~StageEffects() = default;

    // "メッセージ" and "ピクチャーの表示" with their own parameters. A
    // message is `chained` when it follows one that waited for the key.
    virtual void ShowMessage(RunningStage& stage, Character& speaker, const cCmd& command, bool chained) = 0;
    virtual void ShowPicture(RunningStage& stage, Character& owner, const cCmd& command) = 0;
    // The game stands still for `frames` frames while drawing goes on.
    virtual void HoldGame(RunningStage& stage, int32_t frames) = 0;
    // "エフェクトの実行" at the place its parameters give.
    virtual void PlayEffect(RunningStage& stage, Character& owner, const cCmd& command) = 0;
    // Character and screen effects (number 0 ends the running one), run
    // normally, reversed or there and back, once or repeated.
    virtual void StartCharaEffect(RunningStage& stage, Character& character, int32_t number, int32_t mode,
                                  bool repeat) = 0;
    virtual void StartScreenEffect(RunningStage& stage, int32_t number, int32_t mode, bool repeat) = 0;
    // "画面の色を変更": the tint over the stage picture.
    virtual void ChangeScreenColour(RunningStage& stage, const cCmd& command) = 0;
    // The icon of an item the hero took, when the item shows one.
    virtual void ShowItemNotice(RunningStage& stage, const cEdItem& item) = 0;
    // Effect `number` where a character, shot or sword of size level
    // `level` hit: the victim's and the attacker's hit rectangles.
    virtual void ShowHitEffect(RunningStage& stage, int32_t number, const DotRect& victim, const DotRect& attacker,
                               int32_t level) = 0;

    // What the trace shows: the IDs of the texts shown (-1 for one without),
    // and the kind of the running screen effect (0: none).
    virtual std::vector<int32_t> ShownMessageIds() const { return {}; }
    virtual int32_t RunningScreenEffect() const { return 0; }
};

// Writes every request to the debug trace and does nothing else.
class TracedStageEffects final : public StageEffects {
public:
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
};

}  // namespace qm
