/*
 * Draws whole-screen fades between the picture and a solid colour, one step per call. DDFadeOut
 * and DDFadeIn keep an angle in the display, moving from 90 down to 0 for out and from 0 up to 90
 * for in. Each call draws the step for the current angle through DrawFadeStep and then moves the
 * angle by step. DrawFadeStep picks the path: Direct3D blends black over the back buffer, an 8-bit
 * screen rewrites palette entries, and 16 or 32 bits mixes the work-surface snapshot into the back
 * buffer with DDFade_UnPal.
 */
#include "gfx/scene_fade.h"

#include <algorithm>
#include <cmath>

#include "gfx/draw.h"
#include "gfx/palette.h"
#include "gfx/pixel_copy.h"
#include "gfx/surface_access.h"
#include "platform/text_encoding.h"
#include "report/log.h"

namespace qm {

namespace {

// Fade out runs from 90, where k is 256 and only the picture shows, down to 0, where only the
// colour shows; fade in runs the other way.
constexpr int kFadeOutStart = 90;
constexpr int kFadeInStart = 0;

double SineOfDegrees(int angle) {
    const double kPi = 3.14159265358979323846;
    return std::sin(angle * kPi / 180.0);
}

// Direct3D: black over the whole back buffer at opacity
// 255 - trunc(255 sin a); the colour arguments are not used.
void DrawDirect3DStep(Display& d, int angle) {
    DDSURFACEDATA* target = DrawTarget(d, &d.backBuffer);
    PixelPlane* plane = PlaneOf(target);
    if (!plane) return;
    // Example: at 30 degrees sin is about 0.5, 255 x 0.5 truncates to 127, and opacity is 128; at
    // 90 degrees opacity is 0 and the picture shows unchanged.
    uint32_t opacity = static_cast<uint32_t>(255 - static_cast<int>(255.0 * SineOfDegrees(angle)));
    BlendRect(*plane, 0, 0, target->width, target->height, MakeArgb(opacity, 0, 0, 0));
}

uint8_t MixChannel(uint32_t colour, uint32_t picture, int k) {
    // k is the picture's weight out of 256. Colour 0, picture 200 and k 128 give (0 + 25600) >> 8
    // = 100; k 256 returns the picture value exactly and k 0 returns the colour. The largest sum,
    // 255 x 256, still fits a byte after the shift.
    return static_cast<uint8_t>((colour * static_cast<uint32_t>(256 - k) + picture * static_cast<uint32_t>(k)) >> 8);
}

void DrawPaletteStep(Palette& palette, int firstEntry, int lastEntry, uint8_t red, uint8_t green, uint8_t blue,
                     const Palette& source, int k) {
    // The range is clipped to the 256 palette entries. A range lying wholly outside leaves first >
    // last, and then nothing is written or set.
    int first = std::max(firstEntry, 0), last = std::min(lastEntry, 255);
    for (int i = first; i <= last; ++i) {
        // Entries are always mixed from the untouched source palette, not from the palette being
        // changed, so steps do not compound.
        const PaletteEntry& from = source[static_cast<size_t>(i)];
        palette[static_cast<size_t>(i)] = {MixChannel(red, from.red, k), MixChannel(green, from.green, k),
                                           MixChannel(blue, from.blue, k), 1};
    }
    if (first <= last) DDSetPaletteEntries(palette, first, last - first + 1);
}

void DrawFadeStep(Palette& palette, int firstEntry, int lastEntry, uint8_t red, uint8_t green, uint8_t blue,
                  const Palette& source, int angle) {
    Display& d = TheDisplay();
    // Nothing is drawn when the display cannot draw, but the caller still advances the angle, so
    // the fade keeps its pace.
    if (!d.CanDraw()) return;
    if (d.IsDirect3D()) {
        DrawDirect3DStep(d, angle);
        return;
    }
    // For angles 0..90, truncation keeps k within 0..256: 0 at 0 degrees, which is colour alone,
    // and 256 at 90 degrees, which is the picture alone.
    int k = static_cast<int>(256.0 * SineOfDegrees(angle));
    if (d.bitsPerPixel == 8)
        DrawPaletteStep(palette, firstEntry, lastEntry, red, green, blue, source, k);
    else
        DDFade_UnPal(&d.backBuffer, k, red, green, blue, &d.workSurface);
}

// DirectDraw at 16 or 32 bits fades a snapshot of the picture, taken when
// a fade starts, so every step mixes from the same picture.
void SnapshotAtStart(int angle, int start) {
    Display& d = TheDisplay();
    // Only the first call of a fade, while the angle is still at its start, copies the back buffer
    // into the work surface. Later steps reuse that copy, so they never mix from a frame that
    // already holds the colour.
    if (angle != start || d.IsDirect3D() || d.bitsPerPixel < 16 || !d.CanDraw()) return;
    DDBlt(&d.workSurface, 0, 0, d.workSurface.width, d.workSurface.height, &d.backBuffer, 0, 0, false);
}

template <class Pixel, class Mix>
void MixPixels(PixelPlane& target, const PixelPlane& source, int width, int height, Mix&& mix) {
    for (int y = 0; y < height; ++y) {
        Pixel* out = target.Row<Pixel>(y);
        const Pixel* in = source.Row<Pixel>(y);
        for (int x = 0; x < width; ++x) out[x] = static_cast<Pixel>(mix(in[x]));
    }
}

}  // namespace

bool DDFade_UnPal(DDSURFACEDATA* dst, int k, uint8_t red, uint8_t green, uint8_t blue, DDSURFACEDATA* src) {
    Display& d = TheDisplay();
    if (d.IsDirect3D()) {
        Tracef("%s", Utf8ToCp932("D3DではDDFade_UnPalは未対応").c_str());
        // DrawFadeStep never sends Direct3D here; a direct call only traces and reports success.
        return true;
    }
    // Both ends are resolved through shared textures, and only the overlap of the two sizes is
    // mixed.
    DDSURFACEDATA* target = SharedSurface(dst);
    PixelPlane* out = PlaneOf(target);
    const PixelPlane* in = PlaneOf(SharedSurface(src));
    // Missing or lost pixels, or differing formats, fail. Any pixel size other than 2 or 4 bytes
    // falls through and returns true with dst unchanged.
    if (!out || !in || in->Format() != out->Format()) return false;
    int width = std::min(target->width, in->Width()), height = std::min(target->height, in->Height());
    k = std::clamp(k, 0, 256);
    if (out->BytesPerPixel() == 4) {
        MixPixels<uint32_t>(*out, *in, width, height, [&](uint32_t p) {
            return MakeArgb(0, MixChannel(red, RedOf(p), k), MixChannel(green, GreenOf(p), k),
                            MixChannel(blue, BlueOf(p), k));
        });
    } else if (out->BytesPerPixel() == 2) {
        // Channels are mixed at 8 bits and packed back.
        PixelFormat format = out->Format();
        MixPixels<uint16_t>(*out, *in, width, height, [&](uint16_t p) {
            uint32_t picture = DecodeArgb(format, p);
            return EncodeArgb(format, MakeArgb(255, MixChannel(red, RedOf(picture), k),
                                               MixChannel(green, GreenOf(picture), k),
                                               MixChannel(blue, BlueOf(picture), k)));
        });
    }
    return true;
}

bool DDFadeOut(Palette& palette, int firstEntry, int lastEntry, uint8_t red, uint8_t green, uint8_t blue, int step,
               const Palette& sourcePalette, bool finishNow) {
    int& angle = TheDisplay().fadeOutAngle;
    SnapshotAtStart(angle, kFadeOutStart);
    // finishNow jumps to the end, draws the full colour and completes on this same call.
    if (finishNow) angle = 0;
    DrawFadeStep(palette, firstEntry, lastEntry, red, green, blue, sourcePalette, angle);
    // Example with step 30: the calls draw 90, 60, 30 and 0, and only the fourth returns true.
    if (angle > 0) {
        angle = std::max(angle - step, 0);
        return false;
    }
    // Resetting here makes the next call start a new fade, snapshot included.
    angle = kFadeOutStart;
    return true;
}

bool DDFadeIn(Palette& palette, int firstEntry, int lastEntry, uint8_t red, uint8_t green, uint8_t blue, int step,
              const Palette& sourcePalette, bool finishNow) {
    int& angle = TheDisplay().fadeInAngle;
    SnapshotAtStart(angle, kFadeInStart);
    if (finishNow) angle = 90;
    DrawFadeStep(palette, firstEntry, lastEntry, red, green, blue, sourcePalette, angle);
    // This mirrors DDFadeOut. With step 30 the calls draw 0, 30, 60 and 90, and the fourth returns
    // true with the picture fully back.
    if (angle < 90) {
        angle = std::min(angle + step, 90);
        return false;
    }
    angle = kFadeInStart;
    return true;
}

}  // namespace qm
