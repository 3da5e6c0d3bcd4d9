#include "gfx/present.h"

#include "gfx/display.h"
#include "gfx/frame_conversion.h"
#include "gfx/surface_access.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "report/boxes.h"

namespace qm {

bool DDPresent(int frameRate) {
    Display& d = TheDisplay();
    if (d.state == DisplayState::Lost) {
        if (d.IsDirect3D() && !d.windowed && !d.minimisedWhileLost && d.window) {
            d.minimisedWhileLost = true;
            d.window->Post({WM_SYSCOMMAND, SC_MINIMIZE, 0});
        }
        return false;
    }
    if (!d.IsDirect3D() && d.primaryLost) return false;
    FrameImage frame;  // black while there is no display
    if (d.state == DisplayState::Running) {
        // The port takes the frame and shows it on the window thread, so a
        // present never waits for the display, vertical sync or not: the
        // timer paces Direct3D here, DirectDraw in the frame step.
        if (d.IsDirect3D()) d.presentPacer.Wait(ProcessClock(), frameRate);
        if (const PixelPlane* back = PlaneOf(&d.backBuffer)) ConvertToFrame(*back, d.displayPalette, frame);
    }
    if (Port* port = ActivePort()) port->Present(frame);
    return true;
}

BoxAnswer DDMesBox(std::string_view text, std::string_view caption, BoxButtons type) {
    // The emulated screen never hides the desktop, so a box needs no
    // dialog mode around it.
    return ShowBox(text, caption, type);
}

}  // namespace qm
