// The wall clock's text form, as the headless `clock` command and `--now` take it.
#include <gtest/gtest.h>

#include "platform/device/WallClock.hpp"

namespace zt {
namespace {

TEST(WallClockTest, ParsesOnlyWellFormedPossibleTimes) {
    const std::pair<const char*, bool> cases[] = {
        {"2026-12-22T10:00:00", true},
        {"2024-02-29T23:59:59", true},   // a leap day
        {"0001-01-01T00:00:00", true},
        {"2025-02-29T10:00:00", false},  // not a leap year
        {"2026-13-01T10:00:00", false},
        {"2026-12-22T24:00:00", false},
        {"2026-12-22 10:00:00", false},
        {"2026-12-22T10:00", false},
        {"2026-12-22T10:00:00Z", false},
        {"0000-01-01T00:00:00", false},
        // Signs and spaces inside a field are not digits.
        {"+026-12-22T10:00:00", false},
        {"2026- 1-22T10:00:00", false},
        {"2026-12-22T10:-1:00", false},
        {"2026-12-22T10:00:+1", false},
    };
    for (const auto& [text, ok] : cases) EXPECT_EQ(ParseLocalDateTime(text).has_value(), ok) << text;
}

TEST(WallClockTest, TextAndTicksRoundTrip) {
    for (const char* text : {"2026-12-22T10:00:00", "1970-01-01T00:00:00", "2000-02-29T12:34:56", "9999-12-31T23:59:59"}) {
        const auto ticks = ParseLocalDateTime(text);
        ASSERT_TRUE(ticks) << text;
        EXPECT_EQ(FormatLocalDateTime(*ticks), text);
    }
    EXPECT_EQ(*ParseLocalDateTime("1970-01-01T00:00:00"), kUnixEpochTicks);
    EXPECT_EQ(*ParseLocalDateTime("1970-01-02T00:00:01") - kUnixEpochTicks, 86'401 * kTicksPerSecond);
}

TEST(WallClockTest, SteppedClockAddsFramesWithoutDrift) {
    SteppedClock clock(kUnixEpochTicks);
    for (int i = 0; i < 60 * 3600; ++i) clock.Advance(1.0 / 60.0);
    const int64_t hour = 3600 * kTicksPerSecond;
    EXPECT_NEAR(static_cast<double>(clock.LocalTicks() - kUnixEpochTicks), static_cast<double>(hour), 1.0);
    const int64_t before = clock.LocalTicks();
    clock.Advance(-5);  // time never runs back
    EXPECT_EQ(clock.LocalTicks(), before);
}

}  // namespace
}  // namespace zt
