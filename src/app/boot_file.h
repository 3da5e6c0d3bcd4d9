// "user_data\Boot.dat": the answer of the start-up dialog, kept so that the
// dialog can be skipped on later starts.
#pragma once

#include <cstdint>

#include "data/record.h"

namespace qm {

class cBootChoices : public cRecord {
public:
    cBootChoices();
    const Layout& GetLayout() const override;

    int32_t DrawingMode = 1;  // 1 Direct3D, 0 DirectDraw
    int32_t DontAsk = 0;      // 1: do not show the start-up dialog again
};

// The stored choices; a missing or unreadable file gives the defaults.
cBootChoices LoadBootChoices();
bool SaveBootChoices(const cBootChoices& choices);

}  // namespace qm
