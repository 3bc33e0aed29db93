#pragma once
// Currency and counter arithmetic never wraps: sums saturate at the 32-bit limits, and
// fractional values become integers by truncation toward zero, saturated.
#include <cmath>
#include <cstdint>
#include <limits>

namespace zt {

inline int32_t SatAdd(int32_t a, int32_t b) {
    const int64_t s = static_cast<int64_t>(a) + b;
    if (s > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (s < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(s);
}

inline int32_t SatMul(int32_t a, int32_t b) {
    const int64_t p = static_cast<int64_t>(a) * b;
    if (p > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (p < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(p);
}

// NaN becomes 0; out-of-range values clamp to the limits.
inline int32_t TruncToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// std::fmod(x, period), without the library call where x lies in [0, 2 * period): there the
// remainder is x or x - period, and both are exact, so the bits are fmod's. For offsets that
// advance a little each frame.
template <typename F>
inline F WrapFmod(F x, F period) {
    if (x >= 0 && x < period) return x;
    if (x >= period && x < 2 * period) return x - period;
    return std::fmod(x, period);
}

}  // namespace zt
