/*
 * Turns calendar fields into 100 ns ticks and back with integer arithmetic on whole days. The
 * system clock and the text parser both end in TicksFromCivil, which does no range checks, so the
 * parser validates its fields first. FormatLocalDateTime undoes the day count through the same
 * 400-year eras. The stepped clock touches no calendar and only adds elapsed time.
 */
#include "platform/device/WallClock.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string_view>

namespace zt {
namespace {
// Days from 0001-01-01 to the given civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, so a leap day falls last:
    // 2024-02-29 becomes year 2023, day 365 counted from 1 March as day 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t daysFrom1970 = era * 146097 + static_cast<int64_t>(doe) - 719468;
    // Moves the zero from 1970 to year 1: for 0001-01-01 the line above gives -719162, and adding
    // 719162 gives 0.
    return daysFrom1970 + kUnixEpochTicks / (86400 * kTicksPerSecond);
}
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}
}  // namespace

int64_t TicksFromCivil(int year, int month, int day, int hour, int minute, int second) {
    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return ((days * 24 + hour) * 60 + minute) * 60 * kTicksPerSecond + static_cast<int64_t>(second) * kTicksPerSecond;
}

int64_t SystemClock::LocalTicks() const {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // Taken from the same `now` as the calendar fields, so the fraction belongs to that second; a
    // microsecond is 10 ticks.
    const auto sub = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000;
    return TicksFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          local.tm_sec) +
           sub * 10;
}

void SteppedClock::Advance(double seconds) {
    // Written as a negation so that NaN is refused too.
    if (!(seconds > 0)) return;
    carry_ += seconds * static_cast<double>(kTicksPerSecond);
    // A 1/60 s frame is about 166666.67 ticks: 166666 are added now and the 0.67 waits in carry_
    // for the next frame.
    const double whole = std::floor(carry_);
    carry_ -= whole;
    ticks_ += static_cast<int64_t>(whole);
}

std::optional<int64_t> ParseLocalDateTime(const std::string& text) {
    // Digits exactly where the pattern has them: no signs, spaces or short fields.
    static constexpr std::string_view kPattern = "dddd-dd-ddTdd:dd:dd";
    if (text.size() != kPattern.size()) return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i]) return std::nullopt;
    }
    const auto number = [&text](size_t at, size_t width) {
        int v = 0;
        for (size_t i = at; i < at + width; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    const int y = number(0, 4), mo = number(5, 2), d = number(8, 2);
    const int h = number(11, 2), mi = number(14, 2), s = number(17, 2);
    // The month is checked before DaysInMonth uses it as an array index.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    return TicksFromCivil(y, mo, d, h, mi, s);
}

std::string FormatLocalDateTime(int64_t ticks) {
    const int64_t secs = ticks / kTicksPerSecond;
    const int64_t days = secs / 86400;
    const int64_t rem = secs % 86400;
    // Inverse of DaysFromCivil.
    const int64_t z = days - kUnixEpochTicks / (86400 * kTicksPerSecond) + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections keep leap days from spilling into another year: the era's last day, 146096,
    // gives 145999 / 365 = 399, not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lld", static_cast<long long>(y), m, d,
                  static_cast<long long>(rem / 3600), static_cast<long long>(rem / 60 % 60),
                  static_cast<long long>(rem % 60));
    return buf;
}

}  // namespace zt
