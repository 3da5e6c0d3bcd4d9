// F1 and F2 during stage play, its waits and its results: F1 saves the
// current attempt, F2 (while F1 is up) the one before. Each acts on its
// press, not while held. Asking to save an attempt that recorded nothing is
// refused with a sound, at most once in 60 frames.
#pragma once

namespace qm {

enum class ReplayKeyAction { kNone, kRefuse, kSaveCurrent, kSavePrevious };

class ReplayKeyRule {
public:
    static constexpr int kRefusalQuietFrames = 60;

    // One frame: the keys as they are now and whether each attempt holds a
    // recording. kRefuse asks for the refusal sound.
    ReplayKeyAction Step(bool f1Down, bool f2Down, bool currentRecorded, bool previousRecorded);

private:
    bool f1WasDown_ = false;
    bool f2WasDown_ = false;
    int refusalCountdown_ = 0;
};

}  // namespace qm
