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
        // Without vertical sync the device would present at once;
        // DirectDraw is paced by the frame step instead.
        if (d.IsDirect3D() && !d.verticalSync) d.presentPacer.Wait(ProcessClock(), frameRate);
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
