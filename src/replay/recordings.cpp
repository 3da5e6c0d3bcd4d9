/*
 * Holds both attempts in one static object made on the first Recordings call.
 */
#include "replay/recordings.h"

namespace qm {

void StageRecordings::Empty() {
    current.replay.Empty();
    previous.replay.Empty();
}

void StageRecordings::BeginAttempt(int32_t seed, const cProgress& now) {
    previous = current;
    // Rewound so that a saved or played copy starts at its first frame.
    previous.replay.Rewind();
    current.snapshot = now;
    current.replay.Empty();
    current.replay.seed = seed;
}

StageRecordings& Recordings() {
    static StageRecordings recordings;
    return recordings;
}

}  // namespace qm
