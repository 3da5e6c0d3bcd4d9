// The upgrade of commands from older files: parameters that later versions
// inserted, renumbered or gave new defaults. Types are named by their
// current kinds; files before 734 numbered the types from Vanish on one
// lower, so until that step renumbers them the kind is taken through the
// old numbering.
#include <algorithm>

#include "stage_model/command.h"
#include "stage_model/condition.h"
#include "stage_model/move.h"
#include "stage_model/shot.h"

namespace qm {

namespace {
using K = CommandKind;

// The first type number that Vanish's insertion in 734 moved up, in each
// table.
constexpr uint8_t kFirstMovedFlowType = 24;
constexpr uint8_t kFirstMovedItemType = 9;

// The parameter list as the steps see it. A short list from an old file
// reads as zeros past its end instead of reading beyond it, and a write
// past its end lengthens it; Normalise fixes the length afterwards.
class Params {
public:
    explicit Params(std::vector<int32_t>& values) : values_(values) {}

    int32_t operator[](size_t i) const { return i < values_.size() ? values_[i] : 0; }
    void Set(size_t i, int32_t value) {
        if (i >= values_.size()) values_.resize(i + 1, 0);
        values_[i] = value;
    }
    // Wraps as the stored 32-bit value would, instead of overflowing.
    void Add(size_t i, int32_t step) {
        Set(i, static_cast<int32_t>(static_cast<uint32_t>((*this)[i]) + static_cast<uint32_t>(step)));
    }
    void Resize(size_t count) { values_.resize(count, 0); }
    // Entries from `at` on move up one place and the last drops off, so the
    // length stays.
    void Insert(size_t at, int32_t value) {
        if (at >= values_.size()) return Set(at, value);
        values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(at), value);
        values_.pop_back();
    }

private:
    std::vector<int32_t>& values_;
};

// The type number a file before 734 stored, in today's numbering. Numbers
// beyond the table stay beyond it (a 255 cannot move up).
uint8_t RenumberedType(uint8_t itemContext, uint8_t type) {
    const uint8_t firstMoved = itemContext == 0 ? kFirstMovedFlowType : kFirstMovedItemType;
    return type >= firstMoved && type < 255 ? static_cast<uint8_t>(type + 1) : type;
}

// Status operation: a status inserted after `last` moves the later ones up,
// for the operand and for a status source.
void InsertStatusAfter(Params& p, int32_t last) {
    if (p[0] == 0 && p[3] != 2 && p[4] > last) p.Add(4, 1);
    if (p[6] == 2 && p[12] != 2 && p[13] > last) p.Add(13, 1);
}

void UpgradeBeforeRenumbering(cCmd& command, Params& p, uint32_t v) {
    const K kind = KindOf(command.itemContext, RenumberedType(command.itemContext, command.type));
    const auto is = [&](std::initializer_list<K> kinds) {
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    };

    if (v < 145 && is({K::StageClear})) p.Resize(9);
    if (v < 166 && is({K::PlayMusic})) {
        p.Resize(2);
        p.Set(1, 1);
    }
    if (v < 168 && is({K::StatusOperation})) InsertStatusAfter(p, 9);
    if (v < 189 && is({K::SetTarget})) {
        p.Resize(16);
        p.Insert(2, 0);
    }
    if (v < 194 && is({K::ShowPicture})) {
        p.Resize(15);
        p.Insert(6, 1);
    }
    if (v < 195 && is({K::PlayCharaEffect, K::PlayScreenEffect})) {
        p.Resize(3);
        p.Insert(1, 0);
    }
    if (v < 203) {
        if (is({K::SummonCharacter, K::SummonItem})) p.Resize(0);
        if (is({K::FlowOperation})) p.Resize(4);
        if (is({K::StatusOperation})) InsertStatusAfter(p, 4);
    }
    if (v < 210 && is({K::StatusOperation2}) && p[0] != 2 && p[1] > 5) p.Add(1, 1);
    if (v < 219 && is({K::GraphicChange}) && p[0] == 3) p.Set(1, std::min(p[1] + 1, 119));
    if (v < 220 && is({K::Shot})) {
        if (cEdShot* shot = command.EditShot())
            shot->graphicNumber = static_cast<uint16_t>(std::min(shot->graphicNumber + 1, 119));
    }
    if (v < 514 && is({K::ChargeMove})) {
        if (cEdMove* move = command.EditMove()) {
            move->angle = 0;
            move->anglePerClone = 0;
            move->mirrorAngle = 1;
        }
    }
    if (v < 545) {
        if (is({K::Message})) {
            p.Resize(18);
            p.Set(10, 1);
        }
        if (is({K::ShowPicture})) {
            p.Resize(15);
            p.Set(11, 0);
        }
    }
    if (v < 546 && is({K::Message})) p.Set(10, p[0] == 0 || p[0] == 7 ? 1 : 0);
    if (v < 547) {
        if (is({K::Message})) {
            p.Resize(18);
            for (auto [at, value] : {std::pair{11, 0}, {12, 0}, {13, 0}, {14, 1}, {15, 0}}) p.Set(at, value);
        }
        if (is({K::ShowPicture})) {
            p.Resize(15);
            p.Set(12, 0);
            p.Set(13, 0);
        }
    }
    if (v < 556 && is({K::Message})) {
        p.Resize(18);
        p.Set(16, 1);
    }
    if (v < 722 && is({K::StageClear}) && p[0] > 1) p.Add(0, 1);
    if (v < 723) {
        if (is({K::Message})) {
            p.Resize(18);
            p.Set(17, 0);
        }
        if (is({K::ShowPicture})) {
            p.Resize(15);
            p.Set(14, 0);
        }
    }
    if (v < 726 && is({K::Arrange})) {
        p.Resize(5);
        p.Set(0, 11);
    }
    // Items were inserted into what an arrange can change on a shot (type
    // 11); the chosen item [1] moves past each one below it.
    if (v < 727 && is({K::Arrange}) && p[0] == 11) {
        for (int32_t inserted : {1, 2, 3, 13, 14, 15, 16})
            if (p[1] > inserted) p.Add(1, 1);
    }
}

void UpgradeAfterRenumbering(cCmd& command, Params& p, uint32_t v) {
    const K kind = command.Kind();
    if (v < 747 && kind == K::SetTarget) {
        p.Resize(16);
        p.Set(10, 0);
        p.Set(11, 1);
        p.Set(14, 0);
    }
    if (v < 760 && kind == K::FlowOperation) {
        p.Resize(4);
        p.Set(3, 0);
    }
    if (v < 764 && kind == K::FlowOperation) command.conditions = std::make_shared<const cCondList>();
    if (v < 767) {
        switch (kind) {
        case K::Turn:
            if (p[0] > 3) p.Add(0, 6);
            break;
        case K::Warp:
            if (cEdMove* move = command.EditMove(); move && move->moveMode > 1)
                move->moveMode = static_cast<uint8_t>(std::min(move->moveMode + 3, 255));
            break;
        case K::SetTarget:
            p.Resize(16);
            p.Insert(0, 0);
            break;
        case K::StatusOperation:
            if (p[0] == 0 && p[3] > 1) p.Add(3, 3);
            if (p[6] == 2 && p[12] > 1) p.Add(12, 3);
            break;
        case K::StatusOperation2:
            if (p[0] > 1) p.Add(0, 3);
            break;
        default: break;
        }
    }
    if (v < 820 && kind == K::StatusOperation2) p.Resize(5);
}
}  // namespace

void cCmd::Upgrade(uint32_t fileVersion) {
    Params p(params);
    UpgradeBeforeRenumbering(*this, p, fileVersion);
    if (fileVersion < 734) {
        type = RenumberedType(itemContext, type);
        // Arrange names the arranged type in [0].
        if (Kind() == K::Arrange && p[0] > 23) p.Add(0, 1);
    }
    UpgradeAfterRenumbering(*this, p, fileVersion);
}

}  // namespace qm
