/*
 * Applies the dot-by-dot character effects to a CellPixels. TintCell, MosaicCell and BlurCell
 * change the cell in place, while LensCell, RotateCell and StretchCell build a new cell and leave
 * their input alone. DrawHalfThrough writes a cell over the target. On an Index8 cell, tinting,
 * blurring and half-through drawing go through the shared blending table; on direct-colour formats
 * they work channel by channel. Effects that read other dots take a copy of the cell first, so
 * every read sees the unchanged dots.
 */
#include "stage_show/chara_dot_effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gfx/display.h"
#include "gfx/images/palette_variant.h"
#include "gfx/palette.h"
#include "gfx/pixel_copy.h"
#include "gfx/texture_stage.h"

namespace qm {

namespace {
// The table counts as loaded only when its mix data has exactly kBlendTableBytes entries; until
// then the indexed paths change and draw nothing.
bool BlendTableLoaded() { return TheBlendTable().mix.size() == kBlendTableBytes; }

// The palette index that the 8-bit blur mixes each dot with.
constexpr uint8_t kBlurIndex = 31;

// Mixes each visible index with `colour` through the blending table
// `times` times.
void MixIndices(CellPixels& cell, int32_t times, uint8_t colour) {
    // Without the table the cell is left exactly as it was.
    if (!BlendTableLoaded()) return;
    for (size_t i = 0; i < cell.colours.size(); ++i) {
        // Transparent dots keep their stored value untouched.
        if (!cell.opaque[i]) continue;
        auto mixed = static_cast<uint8_t>(cell.colours[i]);
        // Each repeat feeds the previous result back into the table, so `times` 3 means three
        // chained lookups.
        for (int32_t n = 0; n < times; ++n) mixed = TheBlendTable().Mix(mixed, colour);
        cell.colours[i] = mixed;
    }
}

// Palette colour `number` packed as the cell's dots are. The 16-bit
// screen's palette holds its channels at the screen's own depth, so the
// colour is taken packed for the screen rather than widened and narrowed.
uint32_t PackedPaletteColour(PixelFormat format, uint32_t number) {
    // Numbers above 255 read palette colour 255; for example, 300 gives the same colour as 255.
    const uint32_t packed = PalNumToRGB(std::min<uint32_t>(number, 255));
    // Under Direct3D the palette value is taken as RGB and encoded with full alpha into the cell's
    // format; otherwise it is already packed for the screen.
    return TheDisplay().IsDirect3D() ? EncodeArgb(format, 0xFF000000u | packed) : packed;
}
}  // namespace

void TintCell(CellPixels& cell, int32_t strength, uint32_t colour) {
    // Out-of-range strengths are pulled in, so 0 acts as 1 and 9 acts as 4.
    strength = std::clamp(strength, 1, 4);
    if (cell.Indexed()) {
        MixIndices(cell, strength, static_cast<uint8_t>(std::min<uint32_t>(colour, 255)));
        return;
    }
    // Worked example at strength 2: kept = 64, so a channel of 200 tinted by 40 gives (200·64 +
    // 40·191)/255 = 20440/255, which truncates to 80.
    const uint32_t kept = 256u >> strength;  // 128, 64, 32, 16 parts of 255
    const uint32_t packedColour = PackedPaletteColour(cell.format, colour);
    for (size_t i = 0; i < cell.colours.size(); ++i) {
        if (!cell.opaque[i]) continue;
        // The mask argument is ignored because MixChannels hands each channel over already shifted
        // down to its own depth.
        cell.colours[i] = MixChannels(cell.format, cell.colours[i], packedColour,
                                      [kept](uint32_t dot, uint32_t tint, uint32_t) {
                                          return (dot * kept + tint * (255 - kept)) / 255;
                                      });
    }
}

void MosaicCell(CellPixels& cell, int32_t side) {
    // A side of at least 1 keeps the modulo below from dividing by zero; a side of 1 leaves every
    // dot unchanged.
    side = std::max(side, 1);
    // Reads come from this untouched copy.
    const CellPixels original = cell;
    for (int32_t y = 0; y < cell.height; ++y)
        for (int32_t x = 0; x < cell.width; ++x) {
            // For example, with side 4 the dot (6, 9) takes its corner from (4, 8).
            const size_t corner = original.At(x - x % side, y - y % side);
            const size_t at = cell.At(x, y);
            // A transparent corner leaves the dot with its own colour.
            if (cell.opaque[at] && original.opaque[corner]) cell.colours[at] = original.colours[corner];
        }
}

void BlurCell(CellPixels& cell, int32_t radius, uint32_t added) {
    if (radius <= 0) return;
    if (cell.Indexed()) {
        // The indexed blur does no averaging; it mixes `radius` times with kBlurIndex.
        MixIndices(cell, radius, kBlurIndex);
        return;
    }
    const ChannelLayout& l = LayoutOf(cell.format);
    // Averages must use the dots as they were before the blur, not neighbours that have already
    // been blurred in this pass.
    const CellPixels original = cell;
    for (int32_t y = 0; y < cell.height; ++y)
        for (int32_t x = 0; x < cell.width; ++x) {
            const size_t at = cell.At(x, y);
            if (!cell.opaque[at]) continue;
            uint32_t red = 0, green = 0, blue = 0, count = 0;
            // The box runs from y−radius to y+radius−1, clipped to the cell; with radius 2 at y =
            // 0 only rows 0 and 1 are read.
            for (int32_t by = std::max(y - radius, 0); by < std::min(y + radius, cell.height); ++by)
                for (int32_t bx = std::max(x - radius, 0); bx < std::min(x + radius, cell.width); ++bx) {
                    const size_t from = original.At(bx, by);
                    if (!original.opaque[from]) continue;
                    const uint32_t c = original.colours[from];
                    red += (c >> l.redShift) & l.redMask;
                    green += (c >> l.greenShift) & l.greenMask;
                    blue += (c >> l.blueShift) & l.blueMask;
                    ++count;
                }
            // The dot itself is in its box, so the count is never 0.
            auto channel = [](uint32_t sum, uint32_t count, uint32_t add, uint32_t mask) {
                // The added channel goes through Narrow with this channel's mask, and the sum is
                // capped at the mask, so a 5-bit channel never exceeds 31.
                return std::min(sum / count + Narrow(add, mask), mask);
            };
            // Alpha is set to its full mask, so every blurred dot comes out opaque.
            cell.colours[at] = (channel(red, count, RedOf(added), l.redMask) << l.redShift) |
                               (channel(green, count, GreenOf(added), l.greenMask) << l.greenShift) |
                               (channel(blue, count, BlueOf(added), l.blueMask) << l.blueShift) |
                               (l.alphaMask << l.alphaShift);
        }
}

CellPixels LensCell(const CellPixels& cell, int32_t centreX, int32_t centreY, int32_t radius, int32_t distance) {
    CellPixels lens;
    lens.format = cell.format;
    // A radius of 0 or less yields a 0×0 lens, so WriteCell has nothing to draw.
    if (radius <= 0) return lens;
    const double d = distance;
    // For example, distance 30 and radius 40 give sphere 50. Truncation can make sphere equal
    // distance: distance 100 with radius 1 gives 100, and that lens is empty.
    const auto sphere = static_cast<int32_t>(std::trunc(std::sqrt(d * d + double(radius) * radius)));
    if (distance >= sphere) return lens;
    lens.width = lens.height = 2 * radius;
    lens.colours.assign(static_cast<size_t>(lens.width) * static_cast<size_t>(lens.height), 0);
    lens.opaque.assign(lens.colours.size(), 0);
    const double sphere2 = double(sphere) * sphere;
    for (int32_t y = -radius; y < radius; ++y)
        for (int32_t x = -radius; x < radius; ++x) {
            const double r2 = double(x) * x + double(y) * y;
            // Dots outside the disc stay transparent.
            if (r2 > double(radius) * radius) continue;
            const double z2 = sphere2 - r2;
            // The depth z2 reaches 0 at the rim when distance is 0 (sphere equals radius); there
            // the source is taken unmoved.
            const double z = z2 > 0 ? std::sqrt(z2) : 0;
            int32_t sx = x, sy = y;
            if (z > 0) {
                // Each lens dot reads from nearer the centre, which magnifies. Worked example with
                // distance 30 and sphere 50: x = 20 gives z = √2100 ≈ 45.8, so sx = trunc(13.1 +
                // 0.5) = 13; x = 40 gives z = 30, so sx = 40.
                sx = static_cast<int32_t>(std::trunc(x * d / z + 0.5));
                sy = static_cast<int32_t>(std::trunc(y * d / z + 0.5));
            }
            // Shifts the offset from the lens centre into the cell's coordinates.
            sx += centreX;
            sy += centreY;
            if (sx < 0 || sy < 0 || sx >= cell.width || sy >= cell.height) continue;
            const size_t from = cell.At(sx, sy);
            // Offsetting by radius maps (−radius, −radius) to the lens's (0, 0).
            const size_t at = lens.At(x + radius, y + radius);
            lens.colours[at] = cell.colours[from];
            lens.opaque[at] = cell.opaque[from];
        }
    return lens;
}

namespace {
// Builds an all-transparent cell; negative sizes are clamped to 0.
CellPixels BlankCell(PixelFormat format, int32_t width, int32_t height) {
    CellPixels cell;
    cell.format = format;
    cell.width = std::max(width, 0);
    cell.height = std::max(height, 0);
    cell.colours.assign(static_cast<size_t>(cell.width) * static_cast<size_t>(cell.height), 0);
    cell.opaque.assign(cell.colours.size(), 0);
    return cell;
}
}  // namespace

CellPixels RotateCell(const CellPixels& cell, int32_t degrees, int32_t side) {
    CellPixels turned = BlankCell(cell.format, side, side);
    const double radians = degrees * std::numbers::pi / 180.0;
    // Fixed point in 1024ths. At 90° the cosine truncates to 0 and the sine to 1024.
    const auto cosine = static_cast<int32_t>(std::trunc(std::cos(radians) * 1024));
    const auto sine = static_cast<int32_t>(std::trunc(std::sin(radians) * 1024));
    // The source is turned about its own middle, while the destination square is centred at
    // side/2.
    const int32_t centreX = cell.width / 2, centreY = cell.height / 2;
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            // Each dot shows the dot turned back onto it.
            const int32_t dx = x - side / 2, dy = y - side / 2;
            // Inverse rotation, rounded by +512 before the shift. At 90° this gives sx = centreX +
            // dy and sy = centreY − dx.
            const int32_t sx = centreX + ((dx * cosine + dy * sine + 512) >> 10);
            const int32_t sy = centreY + ((dy * cosine - dx * sine + 512) >> 10);
            // Dots that map outside the source stay transparent.
            if (sx < 0 || sy < 0 || sx >= cell.width || sy >= cell.height) continue;
            const size_t from = cell.At(sx, sy), at = turned.At(x, y);
            turned.colours[at] = cell.colours[from];
            turned.opaque[at] = cell.opaque[from];
        }
    return turned;
}

CellPixels StretchCell(const CellPixels& cell, int32_t width, int32_t height) {
    CellPixels stretched = BlankCell(cell.format, width, height);
    // An empty source still yields a transparent cell of the requested size.
    if (cell.width <= 0 || cell.height <= 0) return stretched;
    for (int32_t y = 0; y < stretched.height; ++y)
        for (int32_t x = 0; x < stretched.width; ++x) {
            // SourceIndex maps each destination column and row to the source dot it reads.
            const size_t from = cell.At(SourceIndex(x, width, 0, cell.width), SourceIndex(y, height, 0, cell.height));
            const size_t at = stretched.At(x, y);
            stretched.colours[at] = cell.colours[from];
            stretched.opaque[at] = cell.opaque[from];
        }
    return stretched;
}

void DrawHalfThrough(DDSURFACEDATA* target, const CellPixels& cell, int32_t x, int32_t y) {
    // The format is captured by value for the lambdas below.
    const PixelFormat format = cell.format;
    if (cell.Indexed()) {
        // Without the blending table nothing is drawn at all.
        if (!BlendTableLoaded()) return;
        // Over the colour of index 0 the dot shows as it is.
        WriteCell(target, cell, x, y, [](uint32_t dot, uint32_t below) -> uint32_t {
            if (below == 0) return dot;
            // The lower dot is the table's first argument and the drawn dot its second.
            return TheBlendTable().Mix(static_cast<uint8_t>(below), static_cast<uint8_t>(dot));
        });
    } else if (TheDisplay().IsDirect3D()) {
        // A quad of vertex alpha 128.
        WriteCell(target, cell, x, y, [format](uint32_t dot, uint32_t below) {
            // The dot's own alpha is replaced with 0x80 before BlendOver puts it on the decoded
            // colour below.
            const uint32_t half = (DecodeArgb(format, dot) & 0x00FFFFFFu) | 0x80000000u;
            return EncodeArgb(format, BlendOver(half, DecodeArgb(format, below)));
        });
    } else {
        WriteCell(target, cell, x, y, [format](uint32_t dot, uint32_t below) {
            // A plain per-channel average, truncated; for example, 31 over 10 gives 20.
            return MixChannels(format, dot, below, [](uint32_t a, uint32_t b, uint32_t) { return (a + b) / 2; });
        });
    }
}

}  // namespace qm
