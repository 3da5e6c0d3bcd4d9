// The challenge selection: the list of challenges open so far with their
// cleared marks, high scores and total, and the ranking of the challenge
// under the cursor. Choosing one loads its first stage and starts it.
#pragma once

#include <string>

#include "gfx/surface.h"
#include "menus/menu_support.h"
#include "progress/progress.h"
#include "progress/ranking.h"
#include "shell/scene.h"

namespace qm {

// The challenge list's rows: every challenge when the project opens them
// all, else those opened so far, at least one and at most the project's
// count.
int ChallengeRows(const cProgress& progress);

// "data\stg4\cNN-1.stg4": the first stage of challenge `number` (from 1).
std::string ChallengeStageFile(int number);

class cChallengeScene final : public cScene {
public:
    cChallengeScene();
    ~cChallengeScene() override;

    void Enter() override;
    void FadeIn() override;
    void FadeOut() override;

private:
    void Selection();
    void Choose();
    // The challenge under the cursor becomes the current stage (its
    // rankings with it).
    void MakeRowCurrent();
    void DrawScreen();
    void Present();

    int32_t top_ = 0;
    int rows_ = 1;
    DDSURFACEDATA screen_;
    cRanking ranking_;
    ButtonPresses presses_;
};

}  // namespace qm
