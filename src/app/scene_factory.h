// Makes the scene object for a scene index.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "shell/scene.h"

namespace qm {

class StagePlayScene;

// What a run asks to see of the stages it plays (--trace, --state-hash):
// a JSON line for every frame the stage scene runs, and a hash line for
// every frame played.
class StageWatch {
public:
    StageWatch() = default;
    StageWatch(const StageWatch&) = delete;
    StageWatch& operator=(const StageWatch&) = delete;
    ~StageWatch();

    // False when the trace file cannot be made.
    bool Open(const std::string& traceFile, bool stateHash);
    bool Watching() const { return trace_ || stateHash_; }
    void Frame(const StagePlayScene& scene);

private:
    std::FILE* trace_ = nullptr;
    bool stateHash_ = false;
};

// The scene of `index`; the stage scene plays the loaded stage and reports
// its frames to `watch`.
std::unique_ptr<cScene> CreateScene(int index, StageWatch& watch);

}  // namespace qm
