// The game's one random generator: a 32-bit state stepped as
// state = state x 214013 + 2531011, each draw giving bits 16..30 of the new
// state (0..32767). Each thread has a state of its own that starts at 1;
// a running stage keeps its own, seeded when the stage is set up, so a
// replay of the stage draws the same numbers.
#pragma once

#include <cstdint>

namespace qm {

class Random {
public:
    void Seed(uint32_t seed) { state_ = seed; }
    uint32_t State() const { return state_; }
    int32_t Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int32_t>((state_ >> 16) & 0x7FFF);
    }
    // A number between a and b inclusive, in either order. The span is
    // reckoned in 64 bits: |a - b| + 1 does not fit 32 bits for every pair.
    int32_t Range(int32_t a, int32_t b);

private:
    uint32_t state_ = 1;
};

// The calling thread's generator.
Random& ThreadRandom();

}  // namespace qm
