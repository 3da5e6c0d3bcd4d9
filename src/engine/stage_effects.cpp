/*
 * Answers each effect request with one line in the debug trace via Tracef, changing no stage,
 * character or command; CP932 texts such as message texts and item names are turned into UTF-8
 * first.
 */
#include "engine/stage_effects.h"

#include "engine/character.h"
#include "platform/text_encoding.h"
#include "report/log.h"
#include "stage_model/command.h"
#include "stage_model/item.h"

namespace qm {

namespace {
// A parameter the command lacks reads as 0 instead of reading past the list: with params {4},
// index 0 gives 4 and index 1 gives 0.
int32_t Param(const cCmd& command, size_t index) { return index < command.params.size() ? command.params[index] : 0; }
}  // namespace

void TracedStageEffects::ShowMessage(RunningStage&, Character& speaker, const cCmd& command, bool chained) {
    Tracef("Message by %d%s: %s", speaker.id, chained ? ", chained" : "", Cp932ToUtf8(command.text).c_str());
}

void TracedStageEffects::ShowPicture(RunningStage&, Character& owner, const cCmd& command) {
    Tracef("Picture %d by %d", Param(command, 0), owner.id);
}

void TracedStageEffects::HoldGame(RunningStage&, int32_t frames) { Tracef("Game wait %d frames", frames); }

void TracedStageEffects::PlayEffect(RunningStage&, Character& owner, const cCmd& command) {
    Tracef("Effect %d by %d", Param(command, 0), owner.id);
}

void TracedStageEffects::StartCharaEffect(RunningStage&, Character& character, int32_t number, int32_t mode,
                                          bool repeat) {
    Tracef("Chara effect %d on %d, mode %d%s", number, character.id, mode, repeat ? ", repeated" : "");
}

void TracedStageEffects::StartScreenEffect(RunningStage&, int32_t number, int32_t mode, bool repeat) {
    Tracef("Screen effect %d, mode %d%s", number, mode, repeat ? ", repeated" : "");
}

// The first three parameters are written as they are and the fourth is followed by a literal
// percent sign, so {255,0,0,50} traces as "Screen colour 255 0 0 at 50%".
void TracedStageEffects::ChangeScreenColour(RunningStage&, const cCmd& command) {
    Tracef("Screen colour %d %d %d at %d%%", Param(command, 0), Param(command, 1), Param(command, 2),
           Param(command, 3));
}

void TracedStageEffects::ShowItemNotice(RunningStage&, const cEdItem& item) {
    Tracef("Item notice %s", Cp932ToUtf8(item.name).c_str());
}

// Only the victim's top-left corner is traced, cut to whole dots by the cast; the attacker's
// rectangle and the level leave no mark.
void TracedStageEffects::ShowHitEffect(RunningStage&, int32_t number, const DotRect& victim, const DotRect&,
                                       int32_t) {
    Tracef("Hit effect %d at %d,%d", number, static_cast<int>(victim.left), static_cast<int>(victim.top));
}

}  // namespace qm
