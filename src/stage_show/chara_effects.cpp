#include "stage_show/chara_effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gfx/draw.h"
#include "stage_show/chara_dot_effects.h"

namespace qm {

namespace {
int32_t Trunc(double value) { return static_cast<int32_t>(std::trunc(value)); }

// The cell, or its part from (partX, partY) of partSize x partSize in
// screen dots, drawn at (x, y).
void CopyPart(DDSURFACEDATA* target, const CharaPicture& p, int32_t x, int32_t y, int32_t partX, int32_t partY,
              int32_t width, int32_t height) {
    const double scale = p.size > 0 ? static_cast<double>(p.sourceSize) / p.size : 1;
    DDBltStretch(target, x, y, width, height, p.sheet, p.sourceX + Trunc(partX * scale),
                 p.sourceY + Trunc(partY * scale), Trunc(width * scale), Trunc(height * scale), true);
}

// The whole cell stretched over the rectangle, through the colour slot
// when it has one; a negative source width mirrors.
void StretchBlended(DDSURFACEDATA* target, const CharaPicture& p, int32_t x, int32_t y, int32_t width, int32_t height,
                    int32_t sourceX, int32_t sourceWidth) {
    if (p.blend)
        DDBltBlend(target, x, y, width, height, p.sheet, sourceX, p.sourceY, sourceWidth, p.sourceSize, true, *p.blend);
    else
        DDBltStretch(target, x, y, width, height, p.sheet, sourceX, p.sourceY, sourceWidth, p.sourceSize, true);
}

void DrawPlain(DDSURFACEDATA* target, const CharaPicture& p) { CopyPart(target, p, p.x, p.y, 0, 0, p.size, p.size); }

void DrawBurst(DDSURFACEDATA* target, const CharaPicture& p, int32_t c) {
    const int32_t half = p.size / 2;
    CopyPart(target, p, p.x - c, p.y - c, 0, 0, half, half);
    CopyPart(target, p, p.x + half + c, p.y - c, half, 0, p.size - half, half);
    CopyPart(target, p, p.x - c, p.y + half + c, 0, half, half, p.size - half);
    CopyPart(target, p, p.x + half + c, p.y + half + c, half, half, p.size - half, p.size - half);
}

void DrawSplit(DDSURFACEDATA* target, const CharaPicture& p, int32_t bands, int32_t offset, bool columns) {
    const int32_t band = (p.size + bands - 1) / bands;
    for (int32_t k = 0; k * band < p.size; ++k) {
        const int32_t at = k * band;
        const int32_t thick = std::min(band, p.size - at);
        const int32_t shift = k % 2 == 0 ? offset : -offset;
        if (columns)
            CopyPart(target, p, p.x + at, p.y + shift, at, 0, thick, p.size);
        else
            CopyPart(target, p, p.x + shift, p.y + at, 0, at, p.size, thick);
    }
}

void DrawIris(DDSURFACEDATA* target, const CharaPicture& p, int32_t radius, int32_t thickness) {
    const double centre = p.size / 2.0;
    for (int32_t top = 0; top < p.size; top += thickness) {
        const double middle = top + thickness / 2.0 - centre;
        const double square = static_cast<double>(radius) * radius - middle * middle;
        if (square <= 0) continue;
        const int32_t half = Trunc(std::sqrt(square));
        const int32_t left = std::max(Trunc(centre) - half, 0);
        const int32_t right = std::min(Trunc(centre) + half, p.size);
        if (right > left)
            CopyPart(target, p, p.x + left, p.y + top, left, top, right - left, std::min(thickness, p.size - top));
    }
}

// Rows (columns) of the cell shifted sideways (up and down) along a sine
// that moves on with the character's counter as its phase in degrees. A
// cell drawn at another size than its sheet's widens the amplitude and
// the bands by the size level.
void DrawWave(DDSURFACEDATA* target, const CharaPicture& p, const EffectRun& run, int32_t phase, bool columns) {
    const std::array<int32_t, 5>& params = run.record.params;
    const int32_t level = p.sourceSize > 0 && p.size != p.sourceSize ? std::max(p.size / p.sourceSize, 1) : 1;
    const int32_t thickness = std::max(params[4], 1) * level;
    const double amplitude = run.current * level;
    for (int32_t k = 0; k * thickness < p.size; ++k) {
        const double degrees = params[3] * (phase + (k + 1) * thickness * 360.0 / p.size);
        const int32_t shift = Trunc(amplitude * std::sin(degrees * std::numbers::pi / 180.0));
        const int32_t at = k * thickness;
        const int32_t thick = std::min(thickness, p.size - at);
        if (columns)
            CopyPart(target, p, p.x + at, p.y + shift, at, 0, thick, p.size);
        else
            CopyPart(target, p, p.x + shift, p.y + at, 0, at, p.size, thick);
    }
}

// The lens sits on the cell's centre moved by (P4, P5), both grown with
// the size level, and reaches past the cell's half width by the larger
// move.
void DrawLens(DDSURFACEDATA* target, const CharaPicture& p, const EffectRun& run) {
    const std::array<int32_t, 5>& params = run.record.params;
    const bool scaled = p.sourceSize > 0 && p.size != p.sourceSize;
    const int32_t level = scaled ? std::max(p.size / p.sourceSize, 1) : 1;
    const int32_t moveX = params[3] * level, moveY = params[4] * level;
    const int32_t centreX = p.size / 2 + moveX, centreY = p.size / 2 + moveY;
    const int32_t radius = Trunc(std::sqrt(2.0) * (std::max(std::abs(moveX), std::abs(moveY)) + p.size / 2));
    const CellPixels lens = LensCell(ReadCell(target, p), centreX, centreY, radius, Trunc(run.current) * level);
    WriteCell(target, lens, p.x + centreX - radius, p.y + centreY - radius);
}

// Turned about the cell's centre into a square that holds every corner.
// A cell drawn larger than its sheet is either turned at the sheet's size
// and stretched (the first kind, quicker) or stretched and then turned
// (the second, sharper).
void DrawRotation(DDSURFACEDATA* target, const CharaPicture& p, int32_t degrees, bool stretchAfter) {
    const int32_t side = Trunc(std::sqrt(2.0) * p.size);
    CellPixels turned;
    if (stretchAfter && p.size != p.sourceSize) {
        CharaPicture unscaled = p;
        unscaled.size = p.sourceSize;
        turned = StretchCell(RotateCell(ReadCell(target, unscaled), degrees, Trunc(std::sqrt(2.0) * p.sourceSize)),
                             side, side);
    } else {
        turned = RotateCell(ReadCell(target, p), degrees, side);
    }
    WriteCell(target, turned, p.x + p.size / 2 - side / 2, p.y + p.size / 2 - side / 2);
}

// The cell narrows to a line and widens again, mirrored from each line to
// the next, so the character seems to turn round on its upright axis.
void DrawFlip(DDSURFACEDATA* target, const CharaPicture& p, int32_t position) {
    const int32_t width = p.size, half = width / 2;
    if (half == 0) {
        DrawPlain(target, p);
        return;
    }
    const int32_t r = std::max(position, 0);
    const int32_t inset = (r / half) % 2 == 0 ? r % half : half - 1 - r % half;
    const bool mirrored = ((r + half) / width) % 2 == 1;
    StretchBlended(target, p, p.x + inset, p.y, width - 2 * inset, p.size, mirrored ? p.sourceX + p.sourceSize : p.sourceX,
                   mirrored ? -p.sourceSize : p.sourceSize);
}

// The blink and translucency share the character's counter: the flag
// flips every P2 frames.
void CountBlink(CharaEffectState& state, int32_t interval, bool frozen) {
    if (state.counter >= interval) {
        state.counter = 0;
        state.visible = !state.visible;
    }
    if (!frozen) ++state.counter;
}
}  // namespace

void DrawCharaEffect(CharaEffectState& state, const PreparedEffects& effects, const CharaPicture& picture,
                     DDSURFACEDATA* target, bool frozen) {
    EffectRun& run = state.run;
    if (run.number == 0) {
        DrawPlain(target, picture);
        return;
    }
    const std::array<int32_t, 5>& p = run.record.params;
    const int32_t current = Trunc(run.current);
    switch (run.record.kind) {
        case kCharaBurst: DrawBurst(target, picture, current); break;
        case kCharaSplitRows:
        case kCharaSplitColumns:
            DrawSplit(target, picture, p[3], current, run.record.kind == kCharaSplitColumns);
            break;
        case kCharaBlink:
            if (state.visible) DrawPlain(target, picture);
            CountBlink(state, p[1], frozen);
            break;
        case kCharaTranslucent:
            if (!state.visible) DrawHalfThrough(target, ReadCell(target, picture), picture.x, picture.y);
            CountBlink(state, p[1], frozen);
            break;
        case kCharaIris: DrawIris(target, picture, current, p[3]); break;
        case kCharaZoom: {
            const int32_t grow = Trunc(run.current - 32);
            StretchBlended(target, picture, picture.x - grow / 2, picture.y - grow / 2, picture.size + grow,
                           picture.size + grow, picture.sourceX, picture.sourceSize);
            break;
        }
        case kCharaWaveRows:
        case kCharaWaveColumns:
            DrawWave(target, picture, run, state.counter, run.record.kind == kCharaWaveColumns);
            if (!frozen) state.counter = (state.counter + 1) % 360;
            break;
        case kCharaRotationA:
        case kCharaRotationB:
            DrawRotation(target, picture, current, run.record.kind == kCharaRotationA);
            break;
        case kCharaLens: DrawLens(target, picture, run); break;
        case kCharaFlip: DrawFlip(target, picture, current); break;
        case kCharaColourChange: {
            CellPixels cell = ReadCell(target, picture);
            TintCell(cell, current, static_cast<uint32_t>(p[3]));
            WriteCell(target, cell, picture.x, picture.y);
            break;
        }
        case kCharaMosaic:
        case kCharaBlur: {
            CellPixels cell = ReadCell(target, picture);
            if (run.record.kind == kCharaMosaic)
                MosaicCell(cell, current);
            else
                BlurCell(cell, current, picture.blend && picture.blend->colourOp == TextureOp::Add ? picture.blend->argb : 0);
            WriteCell(target, cell, picture.x, picture.y);
            break;
        }
        default: DrawPlain(target, picture); break;
    }
    if (!frozen && StepEffect(run, effects)) run = EffectRun();
}

}  // namespace qm
