/*
 * Keeps one command's stored fields and their read order, gives a copy its own movement, shot or
 * condition record on demand, and after a read brings database references and the parameter count
 * into range. Copies share those three records through shared_ptr until an Edit call points this
 * copy at a private duplicate.
 */
#include "stage_model/command.h"

#include "data/databases/databases.h"
#include "stage_model/condition.h"
#include "stage_model/flow.h"
#include "stage_model/index_repair.h"
#include "stage_model/move.h"
#include "stage_model/shot.h"

namespace qm {

namespace {
using C = cCmd;

// Replaces the shared record by a copy that only `held` owns.
template <class T>
T* OwnCopy(std::shared_ptr<const T>& held) {
    // A command without the record gets null, and nothing is allocated.
    if (!held) return nullptr;
    // Each call copies again, so a pointer from an earlier call dies once held moves on; other
    // holders keep the old record untouched.
    auto own = std::make_shared<T>(*held);
    T* record = own.get();
    held = std::move(own);
    return record;
}
}  // namespace

// Defined here, where the nested record types are complete; a copy shares the three records rather
// than duplicating them.
cCmd::cCmd() = default;
cCmd::cCmd(const cCmd&) = default;
cCmd::cCmd(cCmd&&) noexcept = default;
cCmd& cCmd::operator=(const cCmd&) = default;
cCmd& cCmd::operator=(cCmd&&) noexcept = default;
cCmd::~cCmd() = default;

const Layout& cCmd::GetLayout() const {
    static const Layout layout{{
        Fixed<&C::itemContext>("itemContext"),
        Fixed<&C::type>("type"),
        Text<&C::text>("text"),
        Fixed<&C::time>("time"),
        Fixed<&C::timePerClone>("timePerClone"),
        Fixed<&C::parallel>("parallel"),
        Fixed<&C::sound>("sound"),
        Fixed<&C::soundOnlyOnScreen>("soundOnlyOnScreen"),
        Fixed<&C::anime>("anime"),
        OptionalRecord<&C::move>("move"),
        OptionalRecord<&C::shot>("shot"),
        OptionalRecord<&C::conditions>("conditions", 764),
        RecordList<&C::flows>("flows"),
        IntArray<&C::params>("params"),
    }};
    return layout;
}

cEdMove* cCmd::EditMove() { return OwnCopy(move); }
cEdShot* cCmd::EditShot() { return OwnCopy(shot); }
cCondList* cCmd::EditConditions() { return OwnCopy(conditions); }

void cCmd::Normalise() {
    const Databases& databases = GetDatabases();
    ZeroUnlessBelow(anime, databases.Animes().size());
    ZeroUnlessBelow(sound, databases.Sounds().size());
    const CommandKind kind = Kind();
    // Pads with zeros or truncates: a Jump (5 parameters) read with 3 becomes [a, b, c, 0, 0].
    // This must come before the switch, which reads params[0]; every kind the switch names has at
    // least one parameter.
    params.resize(ParamCount(kind), 0);
    switch (kind) {
    case CommandKind::PlayAnime: ZeroUnlessBelow(params[0], databases.Animes().size()); break;
    case CommandKind::PlayEffect: ZeroUnlessBelow(params[0], databases.Effects().size()); break;
    case CommandKind::PlayCharaEffect: ZeroUnlessBelow(params[0], databases.CharaEffects().size()); break;
    case CommandKind::PlayScreenEffect: ZeroUnlessBelow(params[0], databases.ScreenEffects().size()); break;
    case CommandKind::PlaySound: ZeroUnlessBelow(params[0], databases.Sounds().size()); break;
    case CommandKind::ShowPicture: ClampInto(params[0], databases.Pictures().size()); break;
    case CommandKind::PlayMusic: ClampInto(params[0], databases.Bgms().size()); break;
    default: break;
    }
}

}  // namespace qm
