/*
 * Checks that WrapFmod returns exactly what std::fmod returns, first at chosen edge values and
 * then over a long run of accumulated steps, where a single wrong bit would carry into the
 * following values.
 */
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "core/SafeMath.hpp"

namespace zt {
namespace {

// The shortcut must give fmod's bits, sign of zero and NaN included, on both sides of each edge.
template <typename F>
void ExpectSameAsFmod(F period) {
    const F inf = std::numeric_limits<F>::infinity();
    // The nearest representable neighbours of the period, so an edge test that is off by one value
    // shows up.
    const F below = std::nextafter(period, F(0)), above = std::nextafter(period, inf);
    const F twice = 2 * period;
    const F xs[] = {F(0), -F(0), std::numeric_limits<F>::denorm_min(), period / 3, below, period, above,
                    period * F(1.5), std::nextafter(twice, F(0)), twice, std::nextafter(twice, inf),
                    period * F(7.25), -period / 3, -period, -above, inf, -inf, std::numeric_limits<F>::quiet_NaN()};
    for (const F x : xs) {
        const F want = std::fmod(x, period), got = WrapFmod(x, period);
        if (std::isnan(want)) {
            EXPECT_TRUE(std::isnan(got)) << x;
        } else {
            EXPECT_EQ(want, got) << x;
            // Equality treats 0 and -0 as the same, but fmod of -period gives -0, so the sign is
            // compared separately.
            EXPECT_EQ(std::signbit(want), std::signbit(got)) << x;
        }
    }
}

TEST(WrapFmodTest, GivesFmodsResultForFloatsAndDoubles) {
    for (const float period : {30.0f, 1.0f, 0.1f, 7.3f}) ExpectSameAsFmod(period);
    for (const double period : {1.0, 30.0, 0.1, 1e-300}) ExpectSameAsFmod(period);
}

TEST(WrapFmodTest, OffsetsAdvancedFrameByFrameMatchFmodBitForBit) {
    // The way the belt and the background use it: many small steps, wrapped each time.
    float a = 0, b = 0;
    double c = 0, d = 0;
    for (int i = 0; i < 20000; ++i) {
        // Steps reach at most 0.37 + 12 * 0.91 = 11.29, so a sum stays below 41.29 and never needs
        // more than one period taken off.
        const float step = 0.37f + static_cast<float>(i % 13) * 0.91f;
        a = std::fmod(a + step, 30.0f);
        b = WrapFmod(b + step, 30.0f);
        const double dstep = 0.0041 * static_cast<double>(i % 7);
        c = std::fmod(c + dstep, 1.0);
        d = WrapFmod(d + dstep, 1.0);
        ASSERT_EQ(std::bit_cast<uint32_t>(a), std::bit_cast<uint32_t>(b)) << i;
        ASSERT_EQ(std::bit_cast<uint64_t>(c), std::bit_cast<uint64_t>(d)) << i;
    }
}

}  // namespace
}  // namespace zt
