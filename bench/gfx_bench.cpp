// Throughput of the drawing layer's copies in pixels per second, beside a
// plain memcpy of one 32-bit frame and pixman's copy and OVER operator of
// the same size for scale (pixman is the yardstick only: the player draws
// with its own arithmetic). Each copy goes through the
// public operations, clipping and loop choice included.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <random>
#include <vector>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/palette.h"
#include "gfx/surface_ops.h"

namespace qm {
namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int64_t kFramePixels = int64_t{kWidth} * kHeight;

// A picture of random colours with a fifth of it transparent (magenta) in
// 8 x 8 blocks, as sprite sheets have their transparent areas in runs.
SourceImage BenchImage(int width, int height) {
    SourceImage image{width, height, 24, {}, {}, {}};
    std::mt19937 random(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.rgb.push_back((x / 8 + 3 * (y / 8)) % 5 == 0 ? 0xFF00FF : random() & 0xFFFFFF);
    return image;
}

// A running display of the benchmark's back end and depth with a
// full-screen source image loaded; released when the benchmark ends.
class BenchDisplay {
public:
    explicit BenchDisplay(const benchmark::State& state) {
        Display& d = TheDisplay();
        d.imageLoader = [](const std::string&) { return BenchImage(kWidth, kHeight); };
        bool direct3D = state.range(0) != 0;
        int bits = static_cast<int>(state.range(1));
        DDInit(direct3D, nullptr, kWidth, kHeight, bits, true, true, 1, 60, false, nullptr, nullptr, 0);
        DDSetTransmit(255, 0, 255);
        DDCreateSurfaceFromFile(&source, "bench.bmp", true, false, DTMEMORYTYPE_VIDEO_RT, nullptr, 0, 0, false);
    }
    ~BenchDisplay() {
        DDReleaseSurface(&source);
        DDRelease();
        TheDisplay().imageLoader = LoadGameBitmap;
    }
    DDSURFACEDATA* Back() { return &TheDisplay().backBuffer; }
    DDSURFACEDATA source;
};

void ByBackEnd(benchmark::internal::Benchmark* b) {
    b->ArgNames({"direct3d", "bits"});
    for (int direct3D : {0, 1})
        for (int bits : {16, 32}) b->Args({direct3D, bits});
}

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint32_t> from(kFramePixels, 0x123456), to(kFramePixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFramePixels);
}
BENCHMARK(BM_Memcpy);

// pixman on two 640 x 480 32-bit images: SRC is its opaque copy, OVER its
// alpha blend of a half-transparent picture.
void PixmanComposite(benchmark::State& state, pixman_op_t op, uint32_t sourcePixel) {
    std::vector<uint32_t> from(kFramePixels, sourcePixel), to(kFramePixels, 0xFF203040u);
    const int stride = kWidth * static_cast<int>(sizeof(uint32_t));
    pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, from.data(), stride);
    pixman_image_t* target = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, to.data(), stride);
    for (auto _ : state) {
        pixman_image_composite32(op, source, nullptr, target, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    pixman_image_unref(source);
    pixman_image_unref(target);
    state.SetItemsProcessed(state.iterations() * kFramePixels);
}
void BM_PixmanCopy(benchmark::State& state) { PixmanComposite(state, PIXMAN_OP_SRC, 0xFF123456u); }
BENCHMARK(BM_PixmanCopy);
void BM_PixmanOver(benchmark::State& state) { PixmanComposite(state, PIXMAN_OP_OVER, 0x80123456u); }
BENCHMARK(BM_PixmanOver);

void BM_OpaqueCopy(benchmark::State& state) {
    BenchDisplay display(state);
    for (auto _ : state) DDBlt(display.Back(), 0, 0, kWidth, kHeight, &display.source, 0, 0, false);
    state.SetItemsProcessed(state.iterations() * kFramePixels);
}
BENCHMARK(BM_OpaqueCopy)->Apply(ByBackEnd);

void BM_ColourKeyedCopy(benchmark::State& state) {
    BenchDisplay display(state);
    for (auto _ : state) DDBlt(display.Back(), 0, 0, kWidth, kHeight, &display.source, 0, 0, true);
    state.SetItemsProcessed(state.iterations() * kFramePixels);
}
BENCHMARK(BM_ColourKeyedCopy)->Apply(ByBackEnd);

// Direct3D only: half-transparent through the vertex colour.
void BM_AlphaBlendedCopy(benchmark::State& state) {
    BenchDisplay display(state);
    DDSetVertexColor(0x80FFFFFF);
    for (auto _ : state) DDBlt(display.Back(), 0, 0, kWidth, kHeight, &display.source, 0, 0, true);
    DDResetVertexColor();
    state.SetItemsProcessed(state.iterations() * kFramePixels);
}
BENCHMARK(BM_AlphaBlendedCopy)->ArgNames({"direct3d", "bits"})->Args({1, 16})->Args({1, 32});

// A quarter of the screen doubled to fill it.
void BM_ScaledCopy(benchmark::State& state) {
    BenchDisplay display(state);
    for (auto _ : state)
        DDBltStretch(display.Back(), 0, 0, kWidth, kHeight, &display.source, 0, 0, kWidth / 2, kHeight / 2, true);
    state.SetItemsProcessed(state.iterations() * kFramePixels);
}
BENCHMARK(BM_ScaledCopy)->Apply(ByBackEnd);

// 300 keyed copies of 32 x 32 cells, as a stage of tiles and characters
// draws them; with Direct3D in one sorted batch.
void BM_Cells32(benchmark::State& state) {
    BenchDisplay display(state);
    constexpr int kCells = 300;
    for (auto _ : state) {
        DDBeginBatch(true);
        for (int i = 0; i < kCells; ++i)
            DDBlt(display.Back(), (i % 20) * 32, (i / 20) * 32, 32, 32, &display.source, (i * 7 % 20) * 32,
                  (i * 3 % 15) * 32, true);
        DDEndBatch();
    }
    state.SetItemsProcessed(state.iterations() * kCells * 32 * 32);
}
BENCHMARK(BM_Cells32)->Apply(ByBackEnd);

}  // namespace
}  // namespace qm

BENCHMARK_MAIN();
