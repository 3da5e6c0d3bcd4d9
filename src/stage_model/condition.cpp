#include "stage_model/condition.h"

namespace qm {

namespace {
using C = cEdCond;

enum : uint8_t {
    kStatusCondition = 4,
    kStatusCondition2 = 5,
    kStatusCondition3 = 6,
    kDistanceCondition = 7,
};
// The subject that meant "system" until targets 2 to 4 were inserted.
constexpr uint8_t kOldSystemSubject = 2;

// Adds `step` to a code stored in a byte; a code pushed past 255 stays at
// 255, outside every table, rather than wrapping onto a valid one.
void Shift(uint8_t& code, int step) { code = static_cast<uint8_t>(code + step > 255 ? 255 : code + step); }

// A status inserted at `first` moves the statuses from it on up by one,
// for the subjects that have those statuses (not the system).
void InsertStatus(cEdCond& cond, uint8_t first) {
    if (cond.kind != kStatusCondition) return;
    if (cond.observedKind == 0 && cond.subject != kOldSystemSubject && cond.statusIndex >= first)
        Shift(cond.statusIndex, 1);
    if (cond.valueSource == 2 && cond.sourceSubject != kOldSystemSubject && cond.sourceStatus >= first)
        Shift(cond.sourceStatus, 1);
}
}  // namespace

const Layout& cEdCond::GetLayout() const {
    static const Layout layout{{
        Fixed<&C::kind>("kind"),
        Fixed<&C::value>("value"),
        Fixed<&C::randomMin>("randomMin", 110),
        Fixed<&C::randomMax>("randomMax", 110),
        Fixed<&C::subject>("subject", 110),
        Fixed<&C::statusIndex>("statusIndex", 110),
        Fixed<&C::observedKind>("observedKind", 110),
        Fixed<&C::varScope>("varScope", 110),
        Fixed<&C::varNumber>("varNumber", 110),
        Fixed<&C::valueSource>("valueSource", 110),
        Fixed<&C::sourceSubject>("sourceSubject", 110),
        Fixed<&C::sourceStatus>("sourceStatus", 110),
        Fixed<&C::sourceVarScope>("sourceVarScope", 110),
        Fixed<&C::sourceVarNumber>("sourceVarNumber", 110),
        Fixed<&C::comparison>("comparison"),
        Fixed<&C::percent>("percent", 43),
        Fixed<&C::distanceMode>("distanceMode"),
        Scratch("dropped", FieldType::U16, 1, 42, 110),
    }};
    return layout;
}

void cEdCond::Upgrade(uint32_t fileVersion) {
    // Two variable kinds were inserted before the status kinds.
    if (fileVersion < 160 && kind >= 5) Shift(kind, 2);
    if (fileVersion < 161 && kind == kStatusCondition3 && statusIndex == 2 && comparison <= 1)
        comparison = comparison == 0 ? 1 : 0;
    if (fileVersion < 168) InsertStatus(*this, 10);
    if (fileVersion < 203) InsertStatus(*this, 5);
    if (fileVersion < 210 && kind == kStatusCondition2 && subject != kOldSystemSubject && statusIndex >= 6)
        Shift(statusIndex, 1);
    if (kind == kDistanceCondition) {
        if (fileVersion < 657) subject = 0;
        if (fileVersion < 745) observedKind = 0;
        if (fileVersion < 746) {
            valueSource = 1;
            sourceSubject = 1;
        }
    }
    // Targets 2 to 4 were inserted as subjects 2 to 4, moving the system
    // from 2 to 5.
    if (fileVersion < 767 && (kind == kStatusCondition || kind == kStatusCondition2)) {
        if (subject >= 2) Shift(subject, 3);
        if (sourceSubject >= 2) Shift(sourceSubject, 3);
    }
}

const Layout& cCondList::GetLayout() const {
    static const Layout layout{{
        Fixed<&cCondList::combination>("combination"),
        Fixed<&cCondList::reserved>("reserved"),
        RecordList<&cCondList::conditions>("conditions", 766),
    }};
    return layout;
}

}  // namespace qm
