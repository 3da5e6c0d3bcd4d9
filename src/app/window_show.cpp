/*
 * Builds one show plan from the display mode, the "WindowMode" setting and the remembered
 * placement. fullScreen is set before the early return, so even that return carries it.
 */
#include "app/window_show.h"

namespace qm {

WindowShow PlanWindowShow(bool direct3D, int32_t windowModeSetting, const DisplayMode& mode,
                          std::optional<cWindowPlacement> placement, const Rect& workArea) {
    WindowShow show;
    show.fullScreen = !mode.windowed;
    if (windowModeSetting == 0 || !placement) return show;
    // The placement is adjusted against the work area before x and y are read from it.
    placement->KeepCornerWithin(workArea);
    show.move = true;
    show.x = placement->X;
    show.y = placement->Y;
    if (direct3D && windowModeSetting == 2 && placement->SizeFits(workArea)) {
        show.resize = true;
        show.width = placement->Width;
        show.height = placement->Height;
    }
    show.maximised = placement->Maximized == 1;
    return show;
}

}  // namespace qm
