#include "platform/engine/Random.hpp"

#include <algorithm>
#include <cmath>

namespace zt {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
    uint64_t x = seed;
    for (auto& s : s_) s = SplitMix(x);
}

uint64_t Random::NextU64() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

float Random::Value01() {
    // 24 random bits over 2^24 - 1 so both ends are reachable, as a uniform [0, 1] draw.
    const uint32_t bits = static_cast<uint32_t>(NextU64() >> 40);
    return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float v = Value01();
    const float span = maxInclusive - minInclusive;
    // A span too wide for a float (near -max..max) is blended from both ends instead.
    float r = std::isfinite(span) ? minInclusive + span * v : minInclusive * (1 - v) + maxInclusive * v;
    // Rounding may step just past an end; the bounds are inclusive, never exceeded.
    const float lo = std::min(minInclusive, maxInclusive), hi = std::max(minInclusive, maxInclusive);
    if (!(r >= lo)) r = lo;
    if (!(r <= hi)) r = hi;
    return r;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(NextU64() % span));
}

}  // namespace zt
