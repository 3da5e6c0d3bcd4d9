// The flow commands (types 16 on, and an item's "フローの変更") by their
// kind. Each acts once, on the first step of its command; the messages,
// pictures and effects they start keep their own time.
#include <algorithm>

#include "data/game_path.h"
#include "engine/items.h"
#include "flow/character_status.h"
#include "flow/expression.h"
#include "flow/flow_behaviour.h"
#include "flow/status_operation.h"
#include "flow/target_search.h"
#include "flow/vanish.h"
#include "flow/warp.h"
#include "platform/text_encoding.h"
#include "progress/progress.h"
#include "report/boxes.h"
#include "report/log.h"
#include "stage_model/world_map_load.h"

namespace qm {

namespace {
// Parameter 0 of "ステージクリア" chooses where the clear leads: the stage numbered one past the current
// one, the number in parameter 1, the file named by the command's text, or the clear of the whole
// world; any other value keeps the default order and only requests the clear.
enum StageDestination : int32_t { kNextStage = 0, kStageByNumber = 1, kStageByPath = 2, kWorldClear = 3 };
// Parameter 1 of the background change, applied to the layer numbered from 1 by parameter 0.
enum BackgroundSwitch : int32_t { kShowLayer = 0, kHideLayer = 1, kToggleLayer = 2 };
// Parameter 0 of "アイテムの取得"; any other value makes the command do nothing.
enum ItemPalette : int32_t { kItemOfCommonPalette = 0, kItemOfStagePalette = 1 };

// Command sound numbers are counted after this many, so sound 3 is played as 19.
constexpr int32_t kFirstProjectSound = 16;
constexpr int32_t kLeastEffectScale = 1;
constexpr int32_t kMostEffectScale = 1000;
// Index of the display scale in an effect command's parameters; kPictureScale is the same for a
// picture command.
constexpr size_t kEffectScale = 6;
constexpr size_t kPictureScale = 7;

// A parameter the command does not carry reads as 0, so a short list acts as if padded with zeros.
int32_t Param(const cCmd& command, size_t index) { return index < command.params.size() ? command.params[index] : 0; }

// The stage is ending: its clear or miss is asked for, or the hero is lost.
bool Ending(const RunningStage& stage) { return stage.clearRequest != kNoRequest || stage.heroLost; }

// The command's file name without its extension.
std::string WithoutExtension(const std::string& name) {
    // Both searches run from the end: only the last dot counts, and it counts only if no backslash
    // follows it.
    const size_t dot = name.rfind('.');
    const size_t separator = name.rfind('\\');
    // A dot that sits in a folder name is not an extension, so "a.b\stage" stays whole while
    // "a\stage.x" becomes "a\stage".
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return name;
    return name.substr(0, dot);
}

// "ステージクリア": the clear, where it leads, where the hero stands on
// the map afterwards and where it starts the next stage.
void StageClear(RunningStage& stage, const cCmd& command) {
    cProgress& progress = stage.progress;
    StageClearOrder& order = stage.clearOrder;
    // The order is reset first so nothing from an earlier clear leaks into this one.
    order = StageClearOrder();
    switch (Param(command, 0)) {
        case kNextStage: order.nextStageNumber = progress.StageNumber + 1; break;
        case kStageByNumber: order.nextStageNumber = Param(command, 1); break;
        case kStageByPath:
            // A name that is missing or leaves the game folder clears the
            // stage all the same, keeping its number.
            order.nextStageNumber = progress.StageNumber;
            if (!command.text.empty() && ResolveGamePath(command.text, PathSource::DataFile)) {
                order.nextStagePath = WithoutExtension(command.text);
            } else {
                ErrorBox(Utf8ToCp932("ステージファイル ") + command.text +
                         Utf8ToCp932(" が不正です。\nステージファイルとして認識できません。"));
            }
            break;
        case kWorldClear: order.worldClear = true; break;
        default: break;
    }
    // Parameter 2 moves the hero on the world map, with X and Y held inside the map: for a width
    // of 10, an X of 15 becomes 9, and a width of 0 gives an upper bound of max(-1, 0) = 0.
    if (Param(command, 2) != 0) {
        const cEdWorldMap& map = WorldMap();
        progress.MapX = std::clamp(Param(command, 3), 0, std::max(map.Width - 1, 0));
        progress.MapY = std::clamp(Param(command, 4), 0, std::max(map.Height - 1, 0));
    }
    // Parameter 5 sets where the hero starts the next stage; a facing of 2 copies the hero's
    // present facing (0 with no hero), any other value is stored as given.
    if (Param(command, 5) != 0) {
        progress.HeroStartSet = 1;
        progress.HeroStartX = Param(command, 6);
        progress.HeroStartY = Param(command, 7);
        const int32_t facing = Param(command, 8);
        progress.HeroStartFacing = facing == 2 ? (stage.hero ? stage.hero->facing : 0) : facing;
    }
    // The request comes last, after the order and the progress it reads have been written.
    stage.RequestClear();
}

// "アイテムの取得": the hero takes an item of a palette; a clear or miss
// it brings is the stage's, and nothing it brings takes one back.
void TakeItem(RunningStage& stage, const cCmd& command) {
    const int32_t palette = Param(command, 0);
    // Both palettes are numbered the same way; a palette value other than the two ends the
    // command.
    if (palette != kItemOfCommonPalette && palette != kItemOfStagePalette) return;
    const cEdItem* item = PaletteItem(stage, palette == kItemOfCommonPalette ? kCommonPalette : kStagePalette,
                                      Param(command, 1));
    // An item number the palette does not hold, or a stage without a hero, takes nothing.
    if (!item || !stage.hero) return;
    const StepResult result = GiveItem(stage, *item, *stage.hero);
    if (result == StepResult::kClear) stage.RequestClear();
    // A miss counts only while no clear is requested, so a clear that came first wins.
    if (result == StepResult::kMiss && stage.clearRequest == kNoRequest) stage.RequestMiss();
}

void ChangeBackground(RunningStage& stage, const cCmd& command) {
    std::vector<cEdBackground>& layers = stage.stage.Backgrounds;
    const int32_t number = Param(command, 0);
    // Layer numbers count from 1; 0, a negative number or one past the last layer changes nothing.
    if (number < 1 || static_cast<size_t>(number) > layers.size()) return;
    int32_t& visible = layers[static_cast<size_t>(number - 1)].Visible;
    switch (Param(command, 1)) {
        case kShowLayer: visible = 1; break;
        case kHideLayer: visible = 0; break;
        case kToggleLayer: visible = visible != 0 ? 0 : 1; break;
        default: break;
    }
}

void PlaySoundCommand(RunningStage& stage, const Character& c, const cCmd& command) {
    const int32_t number = Param(command, 0);
    // Numbers of 0 or below play nothing.
    if (number <= 0) return;
    // With the on-screen flag set, a character off screen stays silent.
    if (command.soundOnlyOnScreen != 0 && !c.onScreen) return;
    stage.PlaySound(number + kFirstProjectSound);
}

void ChangeGraphic(Character& c, const cCmd& command) {
    cEdChara& d = c.definition;
    // The kind is held to 0..kDedicatedBitmap and the number to 16 bits, so an out-of-range
    // parameter picks the nearest end rather than wrapping.
    d.graphicKind = static_cast<uint8_t>(std::clamp(Param(command, 0), 0, static_cast<int32_t>(kDedicatedBitmap)));
    d.graphicNumber = static_cast<uint16_t>(std::clamp(Param(command, 1), 0, 0xFFFF));
    d.graphicImage = static_cast<uint16_t>(Param(command, 2));
}

// A copy of the command with its display scale held to 1..1000.
cCmd WithScale(const cCmd& command, size_t index) {
    // A copy is changed so the stored command keeps its value for later runs: a scale of 0 becomes
    // 1 and one of 5000 becomes 1000; a command too short to carry the scale is passed on as it
    // is.
    cCmd scaled = command;
    if (index < scaled.params.size())
        scaled.params[index] = std::clamp(scaled.params[index], kLeastEffectScale, kMostEffectScale);
    return scaled;
}

void RunCodeCommand(RunningStage& stage, Character& c, const cCmd& command) {
    const CodeOutcome outcome = RunCode(stage, c, command.text);
    // No box is shown when the message is empty, as it is after a run that succeeded.
    if (!outcome.message.empty()) ErrorBox(outcome.message);
}
}  // namespace

// Only "ステージクリア" returns kClearRequested, and RunItemCommands stops an item's list on it; a clear
// that an item taken here requests stays on the stage instead.
int32_t FlowBehaviour::RunFlowCommand(RunningStage& stage, Character& c, const cCmd& command) {
    StageEffects& effects = *stage.effects;
    switch (command.Kind()) {
        case CommandKind::FlowOperation: OperateFlows(stage, c, command); break;
        case CommandKind::FlowChange: ChangeHeroFlows(stage, c, command); break;
        case CommandKind::StageClear: StageClear(stage, command); return kClearRequested;
        case CommandKind::GameWait:
            // Negative waits count as 0, and the count is multiplied by 6: a parameter of 5 holds
            // the game for 30.
            effects.HoldGame(stage, std::max(Param(command, 0), 0) * 6);
            break;
        case CommandKind::Message:
            if (!Ending(stage))
                effects.ShowMessage(stage, c, command, slots_.flow ? slots_.flow->messageChain : itemMessageChain_);
            break;
        // The input direction comes from the running command, and is 0 for an item's commands,
        // which have no command slot.
        case CommandKind::Warp: Warp(stage, c, command, slots_.command ? slots_.command->inputDirection : 0); break;
        case CommandKind::SetTarget: SetTarget(stage, c, command.params); break;
        case CommandKind::StatusOperation: OperateStatus(stage, c, command.params); break;
        case CommandKind::StatusOperation2: OperateState(stage, c, command.params); break;
        case CommandKind::Vanish: Vanish(stage, c, command.params); break;
        case CommandKind::ItemGet: TakeItem(stage, command); break;
        case CommandKind::GraphicChange: ChangeGraphic(c, command); break;
        case CommandKind::BaseAnimeSetChange:
            c.definition.baseAnimeSet = static_cast<uint16_t>(std::clamp(Param(command, 0), 0, 0xFFFF));
            break;
        case CommandKind::PlayAnime:
            // The animation is only traced; nothing on the character changes.
            Tracef("Anime %d on %d", Param(command, 0), c.id);
            break;
        case CommandKind::PlayEffect:
            // Like messages, effects are not started once the stage is ending.
            if (!Ending(stage)) effects.PlayEffect(stage, c, WithScale(command, kEffectScale));
            break;
        case CommandKind::PlayCharaEffect:
            effects.StartCharaEffect(stage, c, Param(command, 0), Param(command, 1), Param(command, 2) != 0);
            break;
        case CommandKind::PlayScreenEffect:
            effects.StartScreenEffect(stage, Param(command, 0), Param(command, 1), Param(command, 2) != 0);
            break;
        case CommandKind::ShowPicture: effects.ShowPicture(stage, c, WithScale(command, kPictureScale)); break;
        case CommandKind::ScreenColour: effects.ChangeScreenColour(stage, command); break;
        case CommandKind::BackgroundChange: ChangeBackground(stage, command); break;
        case CommandKind::PlaySound: PlaySoundCommand(stage, c, command); break;
        // Parameters 0 and 1 are queued on the stage as a pair for its music to play.
        case CommandKind::PlayMusic: stage.music.push_back({Param(command, 0), Param(command, 1)}); break;
        case CommandKind::RunCode: RunCodeCommand(stage, c, command); break;
        case CommandKind::Arrange: QueueArrangement(stage, command); break;
        default: break;  // loops were written out when the list was installed
    }
    return kNoRequest;
}

}  // namespace qm
