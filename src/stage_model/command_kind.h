// What a command does. Flow commands (item context 0) are numbered by the
// flow table; item commands (item context 1) by the item table, whose
// types 2 to 24 are the flow types 17 to 39 and whose type 1 exists only
// for items. Both map onto one kind, so the engine runs a command by its
// kind whatever list it came from.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qm {

enum class CommandKind : uint8_t {
    None,
    Wait,
    LinearMove,
    GroundTurnMove,
    CircleMove,
    ChargeMove,
    HomingMove,
    OffscreenAvoidMove,
    DisableMove,
    Turn,
    Jump,
    Shot,
    Sword,
    SummonBlock,
    SummonCharacter,
    SummonItem,
    FlowOperation,
    StageClear,
    GameWait,
    Message,
    Warp,
    SetTarget,
    StatusOperation,
    StatusOperation2,
    Vanish,
    ItemGet,
    GraphicChange,
    BaseAnimeSetChange,
    PlayAnime,
    PlayEffect,
    PlayCharaEffect,
    PlayScreenEffect,
    ShowPicture,
    ScreenColour,
    BackgroundChange,
    PlaySound,
    PlayMusic,
    RunCode,
    Arrange,
    Loop,
    // Item context only: replaces the flows of the character that took the
    // item.
    FlowChange,
};

constexpr uint8_t kFlowCommandTypeCount = 40;  // flow types 0..39
constexpr uint8_t kItemCommandTypeCount = 25;  // item types 0..24
// Item type k (from 2 on) is flow type k + kItemTypeOffset.
constexpr uint8_t kItemTypeOffset = 15;

// The kind of a stored type; a type outside its table, or a context other
// than 0 and 1, is None. Flows ask it of every command they step.
inline CommandKind KindOf(uint8_t itemContext, uint8_t type) {
    if (itemContext == 0) return type < kFlowCommandTypeCount ? static_cast<CommandKind>(type) : CommandKind::None;
    if (itemContext != 1) return CommandKind::None;
    if (type == 1) return CommandKind::FlowChange;
    if (type < 2 || type >= kItemCommandTypeCount) return CommandKind::None;
    return static_cast<CommandKind>(type + kItemTypeOffset);
}

// The number of integer parameters a command of the kind carries.
size_t ParamCount(CommandKind kind);

}  // namespace qm
