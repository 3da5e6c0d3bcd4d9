/*
 * Describes a key-sequence step's stored fields, and after a read resizes its key states to
 * kKeyStepKeys, padding missing keys as ignored and dropping any extra entries.
 */
#include "stage_model/key_condition.h"

namespace qm {

const Layout& cEdKeyCond::GetLayout() const {
    static const Layout layout{{
        Fixed<&cEdKeyCond::combination>("combination"),
        Fixed<&cEdKeyCond::minFrames>("minFrames"),
        Fixed<&cEdKeyCond::maxFrames>("maxFrames"),
        Fixed<&cEdKeyCond::anyDuration>("anyDuration"),
        Fixed<&cEdKeyCond::relativeToFacing>("relativeToFacing"),
        ByteArray<&cEdKeyCond::keyStates>("keyStates"),
    }};
    return layout;
}

void cEdKeyCond::Normalise() { keyStates.resize(kKeyStepKeys, kKeyIgnored); }

}  // namespace qm
