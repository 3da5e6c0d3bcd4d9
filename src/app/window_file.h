// "user_data\Window.dat": where the window was and how large its client
// area was when the game last closed in a window.
#pragma once

#include <cstdint>
#include <optional>

#include "data/record.h"
#include "platform/port.h"

namespace qm {

class cWindowPlacement : public cRecord {
public:
    cWindowPlacement();
    const Layout& GetLayout() const override;

    int32_t X = 0;  // outer top-left corner, desktop coordinates
    int32_t Y = 0;
    int32_t Width = 0;  // client area
    int32_t Height = 0;
    int32_t Maximized = 0;

    // Keeps the corner within the extent of the work area: a negative
    // coordinate becomes 0, one beyond the area's width or height becomes
    // that width or height.
    void KeepCornerWithin(const Rect& workArea);
    // A size of nothing or larger than the work area is not one to restore
    // (a damaged file, or a file from a larger desktop).
    bool SizeFits(const Rect& workArea) const;
};

// The window as it is now: its outer corner, its client size and whether it
// is maximised.
cWindowPlacement CurrentPlacement(const Port& port);

// Nothing when the file is missing or cannot be read.
std::optional<cWindowPlacement> LoadWindowPlacement();
bool SaveWindowPlacement(const cWindowPlacement& placement);

}  // namespace qm
