#pragma once
// The one seeded generator of a game run, so that a run can be replayed.
// Own algorithm (xoshiro-style) so results are identical on every standard library.
#include <cstdint>

namespace zt {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t NextU64();
    // Uniform in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    float Value01();  // [0, 1]

private:
    uint64_t s_[4] = {};
};

}  // namespace zt
