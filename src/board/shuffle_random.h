#pragma once

#include <cstdint>

namespace tavlora::board {

// The shuffle's random numbers: single-precision values in [0, 1). It always starts from the same
// state and is never seeded, so every run of the game deals the same series of boards. Its
// arithmetic is fixed-width integer only, so the sequence is the same with every compiler,
// standard library and platform.
class ShuffleRandom {
public:
    // The next value r, 0 <= r < 1, a multiple of 2^-24 (exactly representable as a float).
    float next();

private:
    std::uint64_t state_ = 0x7461766C6F726131ULL;  // fixed starting state
};

}  // namespace tavlora::board
