// The rule that only one copy plays a game folder at a time. Headless runs
// stay out of it: they neither ask, nor end, nor block another copy.
#pragma once

#include "platform/instance_lock.h"

namespace qm {

// Answering No ends this copy quietly (as a normal end); failing to end the
// earlier copy is a failed start.
enum class InstanceDecision { Start, EndQuietly, EndFailed };

// Takes the lock, or asks whether the copy holding it is to be ended.
InstanceDecision KeepToOneInstance(InstanceLock& lock);

}  // namespace qm
