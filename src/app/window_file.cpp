/*
 * Keeps the window's placement as a record whose layout lists its five fixed fields. It is loaded
 * and saved at a path resolved against the program folder, and clamped or checked against a work
 * area before use.
 */
#include "app/window_file.h"

#include <algorithm>

#include "data/game_path.h"
#include "data/project_paths.h"

namespace qm {

cWindowPlacement::cWindowPlacement() { Clear(); }

const Layout& cWindowPlacement::GetLayout() const {
    // Built once on the first call and shared by every placement.
    static const Layout layout{{
        Fixed<&cWindowPlacement::X>("X"),
        Fixed<&cWindowPlacement::Y>("Y"),
        Fixed<&cWindowPlacement::Width>("Width"),
        Fixed<&cWindowPlacement::Height>("Height"),
        Fixed<&cWindowPlacement::Maximized>("Maximized"),
    }};
    return layout;
}

void cWindowPlacement::KeepCornerWithin(const Rect& workArea) {
    // std::max keeps the upper bound at least 0, as std::clamp needs low ≤ high: a work-area width
    // of -5 gives clamp(X, 0, 0) = 0.
    X = std::clamp(X, 0, std::max(workArea.width, 0));
    Y = std::clamp(Y, 0, std::max(workArea.height, 0));
}

bool cWindowPlacement::SizeFits(const Rect& workArea) const {
    return Width >= 1 && Width <= workArea.width && Height >= 1 && Height <= workArea.height;
}

cWindowPlacement CurrentPlacement(const Port& port) {
    const Rect frame = port.WindowFrame();
    const Rect client = port.ClientArea();
    cWindowPlacement placement;
    // The corner comes from the outer frame but the size from the client area, matching the
    // fields' meanings.
    placement.X = frame.x;
    placement.Y = frame.y;
    placement.Width = client.width;
    placement.Height = client.height;
    placement.Maximized = port.IsMaximised() ? 1 : 0;
    return placement;
}

std::optional<cWindowPlacement> LoadWindowPlacement() {
    cWindowPlacement placement;
    std::optional<std::filesystem::path> path = ResolveGamePath(paths::kWindowPlacement, PathSource::Program);
    // A missing path and a failed Load both give nothing, so a partly read placement is never
    // returned.
    if (!path || !placement.Load(*path)) return std::nullopt;
    return placement;
}

bool SaveWindowPlacement(const cWindowPlacement& placement) {
    std::optional<std::filesystem::path> path = ResolveGamePath(paths::kWindowPlacement, PathSource::Program);
    return path && placement.Save(*path);
}

}  // namespace qm
