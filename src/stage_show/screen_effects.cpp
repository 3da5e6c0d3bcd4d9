/*
 * Draws the running screen effect over the finished picture each frame. DrawScreenEffect copies
 * the back buffer into a fixed work surface and, for most kinds, clears the back buffer. It then
 * draws the work copy back as the kind and the run's current value say, and steps the run through
 * StepEffect. Rotation, lens and mosaic work pixel by pixel through PlanePair, which reads the
 * work copy in the back buffer's pixel format; the other kinds use block copies.
 */
#include "stage_show/screen_effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scroll_axis.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/images/fixed_surfaces.h"
#include "gfx/surface_access.h"

namespace qm {

namespace {
// The fill value for any area the moved picture leaves uncovered.
constexpr uint32_t kClearColour = 16;
constexpr int32_t kW = kScreenWidth;
constexpr int32_t kH = kScreenHeight;

int32_t Trunc(double value) { return static_cast<int32_t>(std::trunc(value)); }
double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Both planes, when they can be read and written pixel by pixel. The work
// copy may be a texture with alpha while the screen has none (32-bit
// Direct3D): its pixels are then packed again in the screen's format.
struct PlanePair {
    PixelPlane* target = nullptr;
    const PixelPlane* source = nullptr;
    uint32_t Read(int32_t x, int32_t y) const {
        const uint32_t packed = source->Get(x, y);
        if (source->Format() == target->Format()) return packed;
        return EncodeArgb(target->Format(), DecodeArgb(source->Format(), packed));
    }
};
PlanePair Planes(DDSURFACEDATA* target, DDSURFACEDATA* source) {
    PixelPlane* t = PlaneOf(DrawTarget(TheDisplay(), target));
    PixelPlane* s = PlaneOf(source);
    if (!t || !s || t->Width() < kW || t->Height() < kH || s->Width() < kW || s->Height() < kH) return {};
    // An 8-bit indexed plane is paired only with one of the same format, so Read never converts to
    // or from Index8.
    const bool indexed = t->Format() == PixelFormat::Index8 || s->Format() == PixelFormat::Index8;
    if (indexed && t->Format() != s->Format()) return {};
    return {t, s};
}

// The shake's offset runs between -amplitude and +amplitude and turns at
// each bound.
void MoveShake(EffectRun& run) {
    const std::array<int32_t, 5>& p = run.record.params;
    // One back-and-forth swing covers 4 × amplitude dots, and P3 swings fill the run time.
    // Example: P1 = 10 (60 frames), amplitude 20 and P3 = 3 give 4 dots a frame, which is an
    // 80-dot swing every 20 frames.
    const double speed = 4.0 * p[1] * p[2] / (p[0] * 6.0);
    run.current += run.direction * speed;
    if (run.current >= p[1]) {
        run.current = p[1];
        run.direction = -1;
    } else if (run.current <= -p[1]) {
        run.current = -p[1];
        run.direction = 1;
    }
}

void DrawWave(DDSURFACEDATA* back, DDSURFACEDATA* work, const EffectRun& run, bool columns) {
    const std::array<int32_t, 5>& p = run.record.params;
    const int32_t thickness = p[4];
    const int32_t length = columns ? kW : kH;
    for (int32_t k = 0; k * thickness < length; ++k) {
        // P5 is the band thickness and P4 the number of whole waves across the screen, with the
        // last band reaching P4 × (phase + 360) degrees; the run's value is the amplitude in dots.
        const double angle = p[3] * (run.phase + (k + 1) * thickness * 360.0 / length);
        const int32_t shift = Trunc(run.current * std::sin(Radians(angle)));
        const int32_t at = k * thickness;
        const int32_t size = std::min(thickness, length - at);
        if (columns)
            DDBlt(back, at, shift, size, kH, work, at, 0, false);
        else
            DDBlt(back, shift, at, kW, size, work, 0, at, false);
    }
}

void DrawIris(DDSURFACEDATA* back, DDSURFACEDATA* work, const ScreenEffectScene& scene, int32_t radius,
              int32_t thickness) {
    if (radius <= 0) return;
    // The disc is copied band by band, each band as wide as the circle's chord at its middle.
    // Example: radius 100 and thickness 10 give the top band a middle 95 off centre and a half
    // width of trunc(√975) = 31.
    for (int32_t top = scene.heroY - radius; top < scene.heroY + radius; top += thickness) {
        const double middle = top + thickness / 2.0 - scene.heroY;
        const double square = static_cast<double>(radius) * radius - middle * middle;
        if (square <= 0) continue;
        const int32_t half = Trunc(std::sqrt(square));
        DDBlt(back, scene.heroX - half, top, 2 * half, thickness, work, scene.heroX - half, top, false);
    }
}

void DrawZoom(DDSURFACEDATA* back, DDSURFACEDATA* work, const ScreenEffectScene& scene, double width) {
    // The run's value is the width the screen is shown at. 1280 gives s = 2: a 320 × 240 window
    // around the hero, held inside the screen, is stretched to full size. 320 gives s = 0.5: the
    // whole picture is shrunk to 320 × 240 in the middle.
    const double s = width / kW;
    if (s <= 0) return;
    if (s >= 1) {
        const int32_t w = Trunc(kW / s), h = Trunc(kH / s);
        const int32_t x = std::clamp(scene.heroX - w / 2, 0, kW - w);
        const int32_t y = std::clamp(scene.heroY - h / 2, 0, kH - h);
        DDBltStretch(back, 0, 0, kW, kH, work, x, y, w, h, false);
    } else {
        const int32_t w = Trunc(kW * s), h = Trunc(kH * s);
        DDBltStretch(back, (kW - w) / 2, (kH - h) / 2, w, h, work, 0, 0, kW, kH, false);
    }
}
}  // namespace

void DrawLens(DDSURFACEDATA* target, DDSURFACEDATA* source, int32_t centreX, int32_t centreY, int32_t distance) {
    const PlanePair planes = Planes(target, source);
    if (!planes.target) return;
    const int32_t reachX = std::max(centreX, kW - centreX);
    const int32_t reachY = std::max(centreY, kH - centreY);
    // √2 times the larger reach is at least the distance from the centre to the farthest corner,
    // so every screen pixel lies inside the lens.
    const int32_t radius = Trunc(std::sqrt(2.0) * std::max(reachX, reachY));
    const double d = distance;
    // With this depth, z at the rim comes out about equal to the distance, so the factor distance
    // / z is about 1 and the edge stays put. Towards the centre z grows to q and pixels are read
    // from nearer the centre, which enlarges it.
    const int32_t q = Trunc(std::sqrt(d * d + static_cast<double>(radius) * radius));
    if (distance >= q) return;
    const double q2 = static_cast<double>(q) * q;
    for (int32_t y = 0; y < kH; ++y) {
        const int32_t oy = y - centreY;
        for (int32_t x = 0; x < kW; ++x) {
            const int32_t ox = x - centreX;
            const double r2 = static_cast<double>(ox) * ox + static_cast<double>(oy) * oy;
            if (r2 > static_cast<double>(radius) * radius) continue;
            // Where the sphere would need a negative depth it is flat.
            const double z2 = q2 - r2;
            const double z = z2 > 0 ? std::sqrt(z2) : 0;
            int32_t sx = ox, sy = oy;
            if (z > 0) {
                // Rounded to the nearest pixel; a distance of 0 maps every pixel to the centre
                // itself.
                sx = Trunc(ox * d / z + 0.5);
                sy = Trunc(oy * d / z + 0.5);
            }
            sx += centreX;
            sy += centreY;
            if (sx < 0 || sy < 0 || sx >= kW || sy >= kH) continue;
            planes.target->Set(x, y, planes.Read(sx, sy));
        }
    }
}

void DrawMosaic(DDSURFACEDATA* target, DDSURFACEDATA* source, int32_t side) {
    const PlanePair planes = Planes(target, source);
    if (!planes.target) return;
    side = std::max(side, 1);
    for (int32_t y = 0; y < kH; y += side)
        for (int32_t x = 0; x < kW; x += side)
            planes.target->FillRect(x, y, std::min(side, kW - x), std::min(side, kH - y), planes.Read(x, y));
}

void DrawRotated(DDSURFACEDATA* target, DDSURFACEDATA* source, double degrees) {
    const PlanePair planes = Planes(target, source);
    if (!planes.target) return;
    // Each screen pixel shows the pixel turned back onto it, nearest first.
    const double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    constexpr double kCentreX = kW / 2, kCentreY = kH / 2;
    for (int32_t y = 0; y < kH; ++y) {
        for (int32_t x = 0; x < kW; ++x) {
            const double dx = x - kCentreX, dy = y - kCentreY;
            // Adding 0.5 before floor rounds to the nearest pixel; a pixel whose source lies off
            // the screen keeps what the target held.
            const int32_t sx = static_cast<int32_t>(std::floor(kCentreX + dx * c + dy * s + 0.5));
            const int32_t sy = static_cast<int32_t>(std::floor(kCentreY - dx * s + dy * c + 0.5));
            if (sx < 0 || sy < 0 || sx >= kW || sy >= kH) continue;
            planes.target->Set(x, y, planes.Read(sx, sy));
        }
    }
}

bool DrawScreenEffect(EffectRun& run, const PreparedEffects& effects, const ScreenEffectScene& scene,
                      bool finalise) {
    if (run.number == 0) return true;
    DDSURFACEDATA* back = BackBuffer();
    DDSURFACEDATA* work = FixedSurfaceAt(fixed::kScreenEffectWork);
    const int32_t kind = run.record.kind;
    const std::array<int32_t, 5>& p = run.record.params;
    if (kind == kScreenBlink) {
        if (!run.visible && scene.drawBackgrounds) scene.drawBackgrounds();
        if (run.counter >= p[1]) {
            run.counter = 0;
            run.visible = !run.visible;
        }
        if (!finalise) ++run.counter;
        // With finalise the frame is drawn, but neither the counter nor the run advances, and the
        // effect is reported as still running.
        return !finalise && StepEffect(run, effects);
    }
    // Without the work surface the other kinds are not drawn, and the effect is reported as ended
    // without stepping.
    if (!work) return true;
    DDBlt(work, 0, 0, kW, kH, back, 0, 0, false);
    if (kind != kScreenShakeAcross) DDFill(back, kClearColour);
    const int32_t current = Trunc(run.current);
    switch (kind) {
        case kScreenMove: {
            // Screen move runs by the clock: the picture slides linearly from (P2, P3) to (P4, P5)
            // as the elapsed frames go from 0 to 6 × P1.
            const double share = run.elapsedFrames / (p[0] * 6.0);
            DDBlt(back, Trunc(p[1] + (p[3] - p[1]) * share), Trunc(p[2] + (p[4] - p[2]) * share), kW, kH, work, 0, 0,
                  false);
            break;
        }
        case kScreenShakeAcross: {
            const double a = run.current;
            // A positive offset uncovers a strip at the left and a negative one a strip at the
            // right; each strip is cleared one dot wider than the offset.
            if (a > 0) DDFillRect(back, 0, 0, Trunc(a + 1), kH, kClearColour);
            if (a < 0) DDFillRect(back, Trunc(a + kW), 0, Trunc(1 - a), kH, kClearColour);
            DDBlt(back, Trunc(a), 0, kW, kH, work, 0, 0, false);
            if (!finalise) MoveShake(run);
            break;
        }
        case kScreenShakeUpDown:
            DDBlt(back, 0, Trunc(run.current), kW, kH, work, 0, 0, false);
            if (!finalise) MoveShake(run);
            break;
        case kScreenSplitRows: {
            // The band is the screen height divided by P4, rounded up; P4 = 7 gives 69-dot bands.
            const int32_t band = (kH + p[3] - 1) / p[3];
            DDBltSplit(back, 0, 0, kW, kH, band, current, work, 0, 0, false, false);
            break;
        }
        case kScreenSplitColumns: {
            const int32_t band = (kW + p[3] - 1) / p[3];
            DDBltSplit(back, 0, 0, kW, kH, band, current, work, 0, 0, false, true);
            break;
        }
        case kScreenWaveRows:
        case kScreenWaveColumns:
            DrawWave(back, work, run, kind == kScreenWaveColumns);
            if (!finalise) run.phase = (run.phase + 1) % 360;
            break;
        case kScreenRotation: DrawRotated(back, work, current); break;
        case kScreenIris: DrawIris(back, work, scene, current, p[3]); break;
        case kScreenZoom: DrawZoom(back, work, scene, run.current); break;
        case kScreenLens: DrawLens(back, work, scene.heroX + p[3], scene.heroY + p[4], current); break;
        case kScreenMosaic: DrawMosaic(back, work, current); break;
        default: DDBlt(back, 0, 0, kW, kH, work, 0, 0, false); break;
    }
    return !finalise && StepEffect(run, effects);
}

}  // namespace qm
