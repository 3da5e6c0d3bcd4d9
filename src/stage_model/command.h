// One command of a flow's or an item's command list.
//
// The movement, shot and condition records are shared by every copy of a
// command (the placed objects and the running characters made from one
// definition), so they are held read-only. Whatever changes a running
// copy's record goes through EditMove/EditShot/EditConditions, which give
// that copy its own record first: a change never reaches the other copies
// or the loaded stage.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/record.h"
#include "stage_model/command_kind.h"

namespace qm {

class cEdMove;
class cEdShot;
class cCondList;
class cEdFlow;

class cCmd : public cRecord {
public:
    uint8_t itemContext = 0;  // 0 a flow's command, 1 an item's
    uint8_t type = 0;         // by the table of the context; kept as stored even outside it
    std::string text;         // message, code or file name, by type
    uint16_t time = 0;        // tenths of a second
    int16_t timePerClone = 0;
    uint8_t parallel = 0;  // nonzero: the next command starts in the same step
    uint16_t sound = 0;    // Sound database entry, 0 none
    uint8_t soundOnlyOnScreen = 0;
    uint16_t anime = 0;  // Anime database entry

    std::shared_ptr<const cEdMove> move;
    std::shared_ptr<const cEdShot> shot;
    std::shared_ptr<const cCondList> conditions;
    // The flows an item's "change flows" command installs.
    std::vector<cEdFlow> flows;
    // Exactly ParamCount(Kind()) entries after a read.
    std::vector<int32_t> params;

    cCmd();
    cCmd(const cCmd&);
    cCmd(cCmd&&) noexcept;
    cCmd& operator=(const cCmd&);
    cCmd& operator=(cCmd&&) noexcept;
    ~cCmd() override;

    const Layout& GetLayout() const override;

    // What the command does; None for a type outside its table.
    CommandKind Kind() const { return KindOf(itemContext, type); }

    // This copy's own record, copied from the shared one; null when the
    // command has none.
    cEdMove* EditMove();
    cEdShot* EditShot();
    cCondList* EditConditions();

    // params to the kind's count; database references out of range to 0.
    void Normalise() override;

protected:
    void Upgrade(uint32_t fileVersion) override;
};

}  // namespace qm
