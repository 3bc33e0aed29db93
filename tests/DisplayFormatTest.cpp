/*
 * Pins down the exact text the display formatters give for amounts, distances, durations, decimals
 * and padded numbers. Most tests are tables of inputs and expected strings, chosen at the
 * thresholds where the shape changes and at the ends of each type's range. The one-decimal writer
 * that fills a caller's buffer is instead compared with std::to_chars over a large set of floats.
 * When a formatter's output is meant to change, its table has to change with it.
 */
#include "core/DisplayFormat.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zt {
namespace {

template <typename T>
struct Case {
    T in;
    std::string out;
};

TEST(DisplayFormatTest, FromNumberToMoreThresholdsAndRemainders) {
    // Numbers below 100,000 and all negative ones are printed plainly. Above that come the largest
    // unit and the one just below it, both truncated: 12,345,678 gives 12m, and the remaining
    // 345,678 gives 345k. A lower unit of zero is left out and nothing smaller takes its place, so
    // 2,000,500,000 is "2b" without its 500k.
    const std::vector<Case<long long>> cases = {
        {0, "0"},
        {99'999, "99999"},
        {100'000, "100k"},
        {100'999, "100k"},
        {999'999, "999k"},
        {1'000'000, "1m"},
        {1'000'999, "1m"},
        {1'001'000, "1m 1k"},
        {12'345'678, "12m 345k"},
        {999'999'999, "999m 999k"},
        {1'000'000'000, "1b"},
        {1'000'999'999, "1b"},
        {1'001'000'000, "1b 1m"},
        {2'000'500'000, "2b"},
        {2'500'000'000, "2b 500m"},
        {-5, "-5"},
        {-1'234'567, "-1234567"},
        {LLONG_MAX, "9223372036b 854m"},
        {LLONG_MIN, "-9223372036854775808"},
    };
    for (const auto& c : cases) EXPECT_EQ(FromNumberToMore(c.in), c.out) << c.in;
}

TEST(DisplayFormatTest, FromMeterToMoreTruncatesIntoUnits) {
    // One unit only, always truncated, so 2,999,999 is "2Mm". Mm is the largest unit, and the
    // count in front of it simply grows. Negative distances stay in plain metres.
    const std::vector<Case<long long>> cases = {
        {0, "0m"},
        {999, "999m"},
        {1'000, "1km"},
        {1'500, "1km"},
        {999'999, "999km"},
        {1'000'000, "1Mm"},
        {2'999'999, "2Mm"},
        {-5, "-5m"},
        {LLONG_MAX, "9223372036854Mm"},
        {LLONG_MIN, "-9223372036854775808m"},
    };
    for (const auto& c : cases) EXPECT_EQ(FromMeterToMore(c.in), c.out) << c.in;
}

TEST(DisplayFormatTest, SecondToTimeShapes) {
    // At most two units are shown. From an hour up the seconds are dropped, but they still decide
    // whether minutes appear: 3,600 is "1h" while 3,601 is "1h 0m".
    const std::vector<Case<int>> cases = {
        {0, "0s"},
        {45, "45s"},
        {59, "59s"},
        {60, "1m"},
        {61, "1m 1s"},
        {75, "1m 15s"},
        {180, "3m"},
        {3'599, "59m 59s"},
        {3'600, "1h"},
        {3'601, "1h 0m"},
        {3'660, "1h 1m"},
        {7'200, "2h"},
        {86'400, "0h"},       // hours wrap within the day
        {90'000, "1h"},       // 25 hours
        {86'460, "0h 1m"},
        {-1, "0s"},           // a countdown past its end
        {INT_MIN, "0s"},
        {INT_MAX, "3h 14m"},  // 2147483647 s = 24855 days 3:14:07
    };
    for (const auto& c : cases) EXPECT_EQ(SecondToTime(c.in), c.out) << c.in;
}

TEST(DisplayFormatTest, OneDecimalRoundsToNearest) {
    // Rounding works on the float's exact binary value, so only true ties such as 2.25 go to the
    // even digit. A result that rounds to zero loses its minus sign.
    const std::vector<Case<float>> cases = {
        {5.0f, "5.0"},
        {12.34f, "12.3"},
        {12.36f, "12.4"},
        {0.05f, "0.1"},  // 0.0500000007 as a float
        {0.0f, "0.0"},
        {-0.0f, "0.0"},
        {-0.04f, "0.0"},
        {-2.25f, "-2.2"},  // exact tie goes to even
        {-7.77f, "-7.8"},
        {123456.0f, "123456.0"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::nanf(""), "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(OneDecimal(c.in), c.out) << c.in;
    EXPECT_EQ(OneDecimal(std::numeric_limits<float>::max()).size(), 41u);  // 39 digits + ".0"
}

// The allocation-free writer against general float formatting: every tie, both signs, and
// floats of every magnitude, where a shortcut through doubles could round differently.
TEST(DisplayFormatTest, OneDecimalToMatchesExactFixedFormatting) {
    // With an explicit precision to_chars rounds the exact value, which makes it a fair yardstick.
    // It keeps the sign of a negative zero, so "-0.0" is folded to "0.0" to match the formatter.
    const auto reference = [](float v) {
        char buf[64];
        std::string text(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1).ptr);
        return text == "-0.0" ? std::string("0.0") : text;
    };
    // The longest text is 42 characters: a sign, 39 digits and ".0". The writer returns the end of
    // what it wrote, so the string is built from that range and needs no terminator.
    const auto written = [](float v) {
        char buf[48];
        return std::string(buf, OneDecimalTo(buf, buf + sizeof buf, v));
    };
    std::vector<float> values = {0.25f, 0.75f, -0.25f, 2.45f, 0.05f, -0.05f, -0.04999f, 49.95f, 1e-7f,
                                 8388607.5f, 16777215.0f, 99999999.0f, 1e14f, 1e15f, 3e17f,
                                 std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                                 std::numeric_limits<float>::denorm_min()};
    // Every float from 0 to 64 whose tenths sit on or next to a tie, then a spread of bit patterns.
    for (int tenth = 0; tenth < 640; ++tenth) {
        // For tenth = 2 this is 0.25, an exact tie. For tenth = 0 it is 0.05, which a float holds
        // slightly too large, so the neighbours on both sides are added as well.
        const float tie = (static_cast<float>(tenth) + 0.5f) / 10.0f;
        values.push_back(tie);
        values.push_back(std::nextafter(tie, 0.0f));
        values.push_back(std::nextafter(tie, 100.0f));
        // Eighths are exact in a float, and those ending in .25 or .75 are real ties. They run up
        // to 79.875.
        values.push_back(static_cast<float>(tenth) * 0.125f);
    }
    // The loop stops below the bit pattern of infinity, so all values are finite and not negative;
    // the check below adds the other sign. The odd step varies the low bits and gives about
    // 130,000 floats.
    for (uint32_t bits = 0; bits < 0x7f800000u; bits += 0x3fffu) values.push_back(std::bit_cast<float>(bits));
    for (const float v : values) {
        // A fatal check, so a broken writer stops at the first wrong value and does not report
        // thousands.
        ASSERT_EQ(written(v), reference(v)) << v;
        ASSERT_EQ(written(-v), reference(-v)) << -v;
    }
}

TEST(DisplayFormatTest, GeneralNumberIsShortestWithoutFixedDecimals) {
    // At most seven significant digits are kept, so 16777216 becomes 1.677722E+07. Exponent form
    // starts at ten million and below 0.0001, with at least two exponent digits.
    const std::vector<Case<float>> cases = {
        {16.0f, "16"},
        {2.5f, "2.5"},
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {1.0f / 3.0f, "0.3333333"},  // shortest would need 8 digits
        {-2.5f, "-2.5"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {100.0f, "100"},
        {1234567.0f, "1234567"},
        {9999999.0f, "9999999"},
        {10000000.0f, "1E+07"},
        {16777216.0f, "1.677722E+07"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {0.000015f, "1.5E-05"},
        {1e-30f, "1E-30"},
        {std::numeric_limits<float>::max(), "3.402823E+38"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {std::nanf(""), "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(GeneralNumber(c.in), c.out) << c.in;
}

TEST(DisplayFormatTest, ZeroPad3) {
    // The width of three counts digits and not the sign, so -1 becomes "-001". Longer numbers are
    // never cut. INT_MIN is listed because its absolute value does not fit in an int.
    const std::vector<Case<int>> cases = {
        {0, "000"},   {1, "001"},    {10, "010"},   {999, "999"},
        {1234, "1234"}, {-1, "-001"}, {-1234, "-1234"},
        {INT_MIN, "-2147483648"}, {INT_MAX, "2147483647"},
    };
    for (const auto& c : cases) EXPECT_EQ(ZeroPad3(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace zt
