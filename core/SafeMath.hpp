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

}  // namespace zt
