// The widest rows, eight pixels at a time with AVX2, for the processors
// that have it (asked once at run time; the build assumes SSE2 only). They
// give exactly the pixels of the SSE2 rows and the per-pixel loops.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gfx/pixel_format.h"
#include "gfx/texture_stage.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QM_PIXEL_ROWS_AVX2 1
#endif

namespace qm::avx2 {

#if defined(QM_PIXEL_ROWS_AVX2)

bool Available();

// As sse2::KeyedRow, 32 bytes at a time; each returns how many it did.
int KeyedRow(const uint8_t* source, uint8_t* target, int width, uint8_t key);
int KeyedRow(const uint16_t* source, uint16_t* target, int width, uint16_t key);
int KeyedRow(const uint32_t* source, uint32_t* target, int width, uint32_t key);

// As sse2::QuadRow32, eight texels at a time; returns how many it did.
int QuadRow32(const uint32_t* source, uint32_t* target, int width, const TextureStage* stage, uint32_t alphaMask,
              const uint32_t* clear);

// Whole rectangles of 32-bit pixels, `width` x `height`, the rows
// `sourceStride` and `targetStride` pixels apart: each row as the row
// functions above, its last pixels through masked loads and stores, so a
// small sprite costs one call and no pixel is left over.
void KeyedRect32(const uint32_t* source, ptrdiff_t sourceStride, uint32_t* target, ptrdiff_t targetStride, int width,
                 int height, uint32_t key);
void QuadRect32(const uint32_t* source, ptrdiff_t sourceStride, uint32_t* target, ptrdiff_t targetStride, int width,
                int height, const TextureStage* stage, uint32_t alphaMask, const uint32_t* clear);

// As rows16::QuadRow16, sixteen texels at a time, for any pair of 16-bit
// formats; returns how many it did.
int QuadRow16(PixelFormat from, PixelFormat to, const uint16_t* source, uint16_t* target, int width,
              const TextureStage* stage, const uint16_t* clear);

#endif

}  // namespace qm::avx2
