// The game's own generator for the fuzzers, so a failing run is repeatable
// from its seed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qm::test {

struct FuzzRandom {
    uint32_t state;
    uint32_t Next() {
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFF;
    }
    // 0 .. n - 1 from two draws (30 bits); 0 when n is 0.
    size_t Below(size_t n) { return n == 0 ? 0 : ((size_t{Next()} << 15) | Next()) % n; }
};

}  // namespace qm::test
