// Every specialised loop must draw exactly what the plain reference loop
// draws, for every source format, target format, flag and geometry.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "gfx/pixel_copy.h"
#include "gfx/pixel_format.h"

namespace qm {
namespace {

using F = PixelFormat;

// Canonical pixels with plenty of transparent and opaque texels and a few
// equal to `key`. With `run` above 1 the kind of texel (keyed, transparent,
// opaque, half) holds for runs of that many columns, as in sprites, so that
// loops taking several pixels at once meet whole groups of one kind.
PixelPlane RandomPlane(int width, int height, PixelFormat format, uint32_t seed, uint32_t key = 0, int run = 1) {
    // Two generators come from one seed: `random` gives every pixel's value and colour, while
    // `kinds` is used only where x is a multiple of `run`. With run 6, columns 0-5, 6-11 and so on
    // of a row share one kind; with run 1 its draws are ignored.
    PixelPlane plane(width, height, format);
    std::mt19937 random(seed);
    std::mt19937 kinds(seed + 100);
    uint32_t kind = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (x % run == 0) kind = kinds();
            const uint32_t value = random();
            const uint32_t chosen = run > 1 ? kind : value;
            // About one texel in seven takes the key itself, for example chosen 14. The rest split
            // by chosen % 3: 9 gives transparent, 10 gives opaque, and 11 takes the top byte of
            // the value as a partial alpha, which varies per pixel even inside a run.
            if (chosen % 7 == 0) {
                plane.Set(x, y, key);
                continue;
            }
            // Indexed planes have no alpha, so the low byte of the value is the index.
            if (format == F::Index8) {
                plane.Set(x, y, value & 0xFF);
                continue;
            }
            uint32_t alpha = chosen % 3 == 0 ? 0 : chosen % 3 == 1 ? 255 : (value >> 24);
            plane.Set(x, y, EncodeArgb(format, (alpha << 24) | (random() & 0xFFFFFF)));
        }
    return plane;
}

// Walks only the size of `a`, so both planes must have the same dimensions.
bool SamePixels(const PixelPlane& a, const PixelPlane& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Get(x, y) != b.Get(x, y)) return false;
    return true;
}

struct Geometry {
    const char* name;
    CopyRects rects;  // source 40 x 30, target 50 x 40
};
// The first four numbers fit the 50 x 40 target and the last four the 40 x 30 source: 'enlarged'
// copies a 17 x 13 source cell at (2, 3) to 47 x 37 on the target, and a negative source width or
// height reads leftwards or upwards from its start.
const Geometry kGeometries[] = {
    {"unscaled", {3, 4, 20, 15, 5, 6, 20, 15}},
    // Wide enough for the widest rows, the narrower ones after them and a
    // few pixels one by one.
    {"unscaled, wide", {1, 2, 27, 9, 10, 4, 27, 9}},
    {"unscaled, wider", {2, 20, 38, 6, 1, 20, 38, 6}},
    {"unscaled, narrower than one group", {4, 3, 5, 7, 6, 5, 5, 7}},
    {"enlarged", {0, 0, 47, 37, 2, 3, 17, 13}},
    {"shrunk", {1, 2, 13, 9, 0, 0, 39, 29}},
    {"mirrored left-right", {2, 2, 20, 10, 30, 5, -20, 10}},
    {"mirrored top-bottom", {2, 2, 20, 10, 5, 25, 20, -10}},
    {"mirrored and scaled", {0, 0, 45, 33, 40, 30, -23, -17}},
};

// Each geometry runs with single-pixel runs and six-column runs. The reference target starts as a
// copy of the random target, so pixels outside the rectangle or skipped by the key must come out
// identical from both loops; only the target pointer differs between the two calls.
void ExpectSameAsReference(const CopyJob& shape, PixelFormat from, PixelFormat to, const std::string& what) {
    for (const Geometry& g : kGeometries)
        for (int run : {1, 6}) {
            PixelPlane source = RandomPlane(40, 30, from, 1, shape.key, run);
            PixelPlane fast = RandomPlane(50, 40, to, 2);
            PixelPlane reference(fast);
            CopyJob job = shape;
            job.source = &source;
            job.rects = g.rects;
            job.target = &fast;
            CopyPixels(job);
            job.target = &reference;
            CopyPixelsReference(job);
            EXPECT_TRUE(SamePixels(fast, reference)) << what << ", " << g.name << ", runs of " << run;
        }
}

std::string Describe(const char* kind, PixelFormat from, PixelFormat to, const char* flags) {
    return std::string(kind) + " " + FormatName(from) + " -> " + FormatName(to) + " " + flags;
}

TEST(FastPaths, DirectDrawCopiesMatchTheReference) {
    for (PixelFormat format : {F::Index8, F::R5G6B5, F::X1R5G5B5, F::X8R8G8B8})
        for (bool keyed : {false, true}) {
            CopyJob job;
            job.kind = CopyKind::Raw;
            job.colourKey = keyed;
            // Index 0x2A or opaque magenta in the plane's packing, the same value RandomPlane
            // writes for keyed texels.
            job.key = format == F::Index8 ? 0x2Au : EncodeArgb(format, 0xFFFF00FF);
            ExpectSameAsReference(job, format, format, Describe("raw", format, format, keyed ? "keyed" : "opaque"));
        }
}

TEST(FastPaths, ProcessorCopiesMatchTheReference) {
    for (PixelFormat from : {F::A8R8G8B8, F::A1R5G5B5, F::X8R8G8B8, F::R5G6B5})
        for (PixelFormat to : {F::A8R8G8B8, F::A1R5G5B5, F::X8R8G8B8, F::R5G6B5})
            for (bool keyed : {false, true}) {
                CopyJob job;
                job.kind = CopyKind::Processor;
                job.colourKey = keyed;
                ExpectSameAsReference(job, from, to, Describe("processor", from, to, keyed ? "keyed" : "opaque"));
            }
}

// 4 source formats, 5 targets, 7 stages and cleared or not give 280 jobs, each compared over 9
// geometries and 2 run lengths.
TEST(FastPaths, QuadCopiesMatchTheReference) {
    struct Stage {
        const char* name;
        TextureStage stage;
    };
    const Stage stages[] = {
        {"plain", {}},
        {"modulated", {0x80C04020, TextureOp::Modulate, TextureOp::Modulate}},
        {"half-transparent white", {0x80FFFFFF, TextureOp::Modulate, TextureOp::Modulate}},
        {"added", {0xFF406080, TextureOp::Add, TextureOp::Modulate}},
        {"subtracted", {0xFF406080, TextureOp::Subtract, TextureOp::Modulate}},
        {"vertex colour alone", {0x90102030, TextureOp::SelectArg2, TextureOp::SelectArg2}},
        {"texture alpha alone", {0x40FFFFFF, TextureOp::Modulate, TextureOp::SelectArg1}},
    };
    for (PixelFormat from : {F::A8R8G8B8, F::A1R5G5B5, F::X8R8G8B8, F::R5G6B5})
        for (PixelFormat to : {F::A8R8G8B8, F::A1R5G5B5, F::X8R8G8B8, F::R5G6B5, F::X1R5G5B5})
            for (const Stage& s : stages)
                for (bool cleared : {false, true}) {
                    CopyJob job;
                    job.kind = CopyKind::Quad;
                    job.stage = s.stage;
                    // Cleared variants give the job a half-transparent colour packed in the
                    // target's format.
                    if (cleared) job.clearTo = EncodeArgb(to, 0x80336699);
                    ExpectSameAsReference(job, from, to,
                                          Describe("quad", from, to, s.name) + (cleared ? " over a cleared target" : ""));
                }
}

TEST(FastPaths, BlendedRectanglesMatchTheReference) {
    for (PixelFormat format : {F::A8R8G8B8, F::A1R5G5B5, F::X8R8G8B8, F::R5G6B5, F::X1R5G5B5})
        for (uint32_t alpha : {0u, 1u, 128u, 254u, 255u}) {
            PixelPlane fast = RandomPlane(30, 20, format, 3);
            PixelPlane reference(fast);
            uint32_t argb = (alpha << 24) | 0x3C7DE1;
            BlendRect(fast, 2, 3, 25, 15, argb);
            BlendRectReference(reference, 2, 3, 25, 15, argb);
            EXPECT_TRUE(SamePixels(fast, reference)) << FormatName(format) << " alpha " << alpha;
        }
}

}  // namespace
}  // namespace qm
