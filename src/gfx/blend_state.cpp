/*
 * Holds the Direct3D texture-stage setters, the switch for the virtual back buffer, and a flat
 * colour overlay. The setters write TheDisplay().stage under either back end, but only Direct3D
 * copies read that stage when they are made.
 */
#include <algorithm>

#include "gfx/draw.h"
#include "gfx/pixel_copy.h"
#include "gfx/surface_access.h"
#include "platform/text_encoding.h"
#include "report/log.h"

namespace qm {

void DDSetVertexColor(uint32_t argb) { TheDisplay().stage.vertexColour = argb; }
// Puts back the same vertex colour and colour operation that DDBltBlend restores after a blended
// copy.
void DDResetVertexColor() { TheDisplay().stage.vertexColour = 0xFFFFFFFF; }
void DDSetColorOp(TextureOp op) { TheDisplay().stage.colourOp = op; }
void DDResetColorOp() { TheDisplay().stage.colourOp = TextureOp::Modulate; }
void DDSetAlphaOp(TextureOp op) { TheDisplay().stage.alphaOp = op; }
void DDSetAlphaOpTexture() { TheDisplay().stage.alphaOp = TextureOp::SelectArg1; }

// Has no effect under DirectDraw. Only a change from on to off copies the whole virtual back
// buffer, unkeyed, onto the back buffer at the origin. The flag is cleared first, so the copy
// reaches the real back buffer and is not sent back to the virtual one.
void DDUseVirtualBackBuffer(bool on) {
    Display& d = TheDisplay();
    if (!d.IsDirect3D()) return;
    bool wasOn = d.useVirtualBackBuffer;
    d.useVirtualBackBuffer = on;
    if (wasOn && !on)
        DDBlt(&d.backBuffer, 0, 0, d.virtualBackBuffer.width, d.virtualBackBuffer.height, &d.virtualBackBuffer, 0, 0,
              false);
}

bool DDChangeColor(DDSURFACEDATA* dst, int, int, int, int, int nAlpha, uint8_t red, uint8_t green, uint8_t blue) {
    Display& d = TheDisplay();
    // DirectDraw: logs that the call is unsupported and reports success without drawing anything.
    if (!d.IsDirect3D()) {
        Tracef("%s", Utf8ToCp932("DDrawでは DDChangeColor(DDSURFACEDATA *lpDstSD,int x,int y,int nWidth,int "
                                 "nHeight,int nAlpha,BYTE bRed,BYTE bGreen,BYTE bBlue) は未対応")
                         .c_str());
        return true;
    }
    if (!d.CanDraw() || !dst) return false;
    // The colour goes onto the surface DrawTarget picks for dst, not necessarily dst itself.
    DDSURFACEDATA* target = DrawTarget(d, dst);
    PixelPlane* plane = PlaneOf(target);
    if (!plane) return false;
    // A flat quad of the colour at opacity 255 - nAlpha: the picture under
    // it shows through by nAlpha / 255.
    uint32_t opacity = static_cast<uint32_t>(255 - std::clamp(nAlpha, 0, 255));
    // Example: nAlpha 64 gives opacity 191; nAlpha 300 is clamped to 255 and gives opacity 0. The
    // rectangle stays within both the surface's size and its plane's size.
    BlendRect(*plane, 0, 0, std::min(target->width, plane->Width()), std::min(target->height, plane->Height()),
              MakeArgb(opacity, red, green, blue));
    return true;
}

}  // namespace qm
