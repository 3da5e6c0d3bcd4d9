// The whole-screen scene fades. Each direction keeps its progress angle
// between calls; one call draws the current step and returns true on the
// call that completes the fade. The change follows a sine, slow near the
// picture and fast near black.
#pragma once

namespace qm {

class Display;

bool DDFadeOut(Display& display, int step, bool finishNow);
bool DDFadeIn(Display& display, int step, bool finishNow);

}  // namespace qm
