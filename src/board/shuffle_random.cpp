#include "board/shuffle_random.h"

namespace tavlora::board {

float ShuffleRandom::next() {
    // SplitMix64: a full-period 64-bit sequence with well mixed output bits.
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
    z ^= z >> 31U;
    // The top 24 bits fill a float's mantissa exactly: the largest value is 1 - 2^-24, never 1.
    constexpr float kScale = 1.0F / 16777216.0F;
    return static_cast<float>(z >> 40U) * kScale;
}

}  // namespace tavlora::board
