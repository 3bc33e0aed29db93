// The seeded generator: replayable, ranges within bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <map>

#include "platform/engine/Random.hpp"
#include "tests/engine/EngineFixture.hpp"

namespace zt::test {
namespace {

// Draws from seeded generators and checks that equal seeds replay the same sequence, also after
// reseeding and through an engine's own generator, and that both Range overloads keep to their
// limits. The float range may return either bound, while the int range leaves out its maximum.
// Seeds are fixed, so the statistical checks give the same result on each run.
TEST(RandomTest, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const uint64_t x = a.NextU64();
        EXPECT_EQ(x, b.NextU64());
        differs |= x != c.NextU64();
    }
    EXPECT_TRUE(differs);
    a.Seed(7);
    b.Seed(7);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
        EXPECT_EQ(a.Range(0.0f, 1.0f), b.Range(0.0f, 1.0f));
    }
    Engine e1(99), e2(99);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(e1.random().NextU64(), e2.random().NextU64());
}

TEST(RandomTest, FloatRangeStaysWithinInclusiveBounds) {
    // Includes an empty range, a reversed one, and one whose width, 2 * FLT_MAX, overflows a
    // float. Near 1e6 floats lie 0.0625 apart, so that range holds just 17 values.
    const std::pair<float, float> ranges[] = {
        {0, 1}, {-1, 1}, {0.1f, 0.3f}, {-0.7f, -0.2f}, {1e6f, 1e6f + 1}, {5, 5}, {3, -3}, {-FLT_MAX, FLT_MAX},
    };
    Random r(3);
    for (const auto& [lo, hi] : ranges) {
        SCOPED_TRACE(std::to_string(lo) + ".." + std::to_string(hi));
        const float mn = std::min(lo, hi), mx = std::max(lo, hi);
        float seenMin = mx, seenMax = mn;
        for (int i = 0; i < 20000; ++i) {
            const float v = r.Range(lo, hi);
            ASSERT_GE(v, mn);
            ASSERT_LE(v, mx);
            seenMin = std::min(seenMin, v);
            seenMax = std::max(seenMax, v);
        }
        // Spread over the range, not stuck at an end.
        EXPECT_LE(seenMin, mn + (mx / 2 - mn / 2) * 0.01f);
        // Halving before subtracting keeps the widest range finite. For 0..1 the margin is 0.005,
        // so the largest draw must reach 0.995.
        EXPECT_GE(seenMax, mx - (mx / 2 - mn / 2) * 0.01f);
        if (mn != mx) {
            EXPECT_LT(seenMin, seenMax);
        }
    }
}

TEST(RandomTest, IntRangeExcludesItsMaximum) {
    Random r(5);
    std::map<int, int> counts;
    for (int i = 0; i < 4000; ++i) counts[r.Range(3, 7)]++;
    EXPECT_EQ(counts.size(), 4u);
    EXPECT_EQ(counts.begin()->first, 3);
    EXPECT_EQ(counts.rbegin()->first, 6);
    // 4000 draws over 3, 4, 5 and 6 average 1000 each; 800 leaves room for chance.
    for (const auto& [v, n] : counts) EXPECT_GT(n, 800) << v;

    // An empty or reversed range returns its first argument.
    EXPECT_EQ(r.Range(4, 4), 4);
    EXPECT_EQ(r.Range(9, 2), 9);
    for (int i = 0; i < 1000; ++i) {
        // The width, 2^32 - 1, does not fit in an int.
        const int v = r.Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        const int w = r.Range(-2, 0);
        EXPECT_TRUE(w == -2 || w == -1) << w;
    }
}

}  // namespace
}  // namespace zt::test
