/*
 * Turns amounts, distances, durations and floats into label text, mostly by integer division and
 * remainder after picking a unit by size. One-decimal text takes two steps: the float is rounded
 * to whole tenths, then the tenths are written as digits, and a caller may stop after the first to
 * compare values. General floats are instead taken apart into a digit string and a decimal
 * exponent and put back together in plain or E notation.
 */
#include "core/DisplayFormat.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace zt {

std::string FromNumberToMore(long long number) {
    constexpr long long kThousand = 1'000;
    constexpr long long kMillion = 1'000'000;
    constexpr long long kBillion = 1'000'000'000;
    if (number < 100'000) return std::to_string(number);
    if (number < kMillion) return std::to_string(number / kThousand) + "k";
    if (number < kBillion) {
        // 12,345,678 leaves 345,678 here and reads "12m 345k"; 12,000,999 leaves less than a
        // thousand and reads just "12m".
        const long long rest = number % kMillion;
        std::string text = std::to_string(number / kMillion) + "m";
        if (rest >= kThousand) text += " " + std::to_string(rest / kThousand) + "k";
        return text;
    }
    const long long rest = number % kBillion;
    std::string text = std::to_string(number / kBillion) + "b";
    if (rest >= kMillion) text += " " + std::to_string(rest / kMillion) + "m";
    return text;
}

std::string FromMeterToMore(long long meter) {
    if (meter < 1'000) return std::to_string(meter) + "m";
    if (meter < 1'000'000) return std::to_string(meter / 1'000) + "km";
    return std::to_string(meter / 1'000'000) + "Mm";
}

std::string SecondToTime(int seconds) {
    if (seconds < 60) return std::to_string(seconds < 0 ? 0 : seconds) + "s";
    const int secs = seconds % 60;
    const int mins = (seconds / 60) % 60;
    if (seconds < 3'600) {
        if (secs == 0) return std::to_string(mins) + "m";
        return std::to_string(mins) + "m " + std::to_string(secs) + "s";
    }
    // 90,000 seconds are 25 hours, which wrap to "1h". Past the hour the seconds are dropped:
    // 3,605 reads "1h 0m".
    const int hours = (seconds / 3'600) % 24;
    if (seconds % 3'600 == 0) return std::to_string(hours) + "h";
    return std::to_string(hours) + "h " + std::to_string(mins) + "m";
}

namespace {

// Returns the text for NaN and infinities, or nullptr for finite values.
const char* NonFiniteText(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    return nullptr;
}

}  // namespace

std::optional<long long> OneDecimalTenths(float v) {
    // A float times ten is exact in a double (24 + 4 bits), and rounding it to an integer
    // ties-to-even is the same rounding the exact decimal expansion gets, at a fraction of
    // the cost of general float formatting.
    const double tenths = static_cast<double>(v) * 10.0;
    // Negated so that NaN, which fails every comparison, is turned away too. The bound also keeps
    // the cast below within long long's range.
    if (!(std::fabs(tenths) < 1e15)) return std::nullopt;
    // In the default rounding mode ties go to the even tenth: 0.25 gives 2, 0.75 gives 8.
    return static_cast<long long>(std::nearbyint(tenths));
}

char* TenthsTo(char* first, char* last, long long tenths) {
    const long long n = tenths;
    // Negating as unsigned gives even the smallest long long a magnitude.
    const unsigned long long u = n < 0 ? 0ull - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    char* p = first;
    if (n < 0 && p != last) *p++ = '-';
    const unsigned long long whole = u / 10;
    // Five characters hold the longest case here, three digits, the point and the decimal: 1234
    // tenths write "123.4".
    if (whole < 1000 && last - p >= 5) {
        // A lap's meters, written every frame: up to three digits without the general converter.
        const unsigned w = static_cast<unsigned>(whole);
        if (w >= 100) *p++ = static_cast<char>('0' + w / 100);
        if (w >= 10) *p++ = static_cast<char>('0' + w / 10 % 10);
        *p++ = static_cast<char>('0' + w % 10);
        *p++ = '.';
        *p++ = static_cast<char>('0' + u % 10);
        return p;
    }
    p = std::to_chars(p, last, whole).ptr;
    if (last - p < 2) return p;
    *p++ = '.';
    *p++ = static_cast<char>('0' + u % 10);
    return p;
}

char* OneDecimalTo(char* first, char* last, float v) {
    if (const std::optional<long long> tenths = OneDecimalTenths(v)) return TenthsTo(first, last, *tenths);
    // Finite values land here only from about 1e14 up, where the tenths were refused.
    const auto res = std::to_chars(first, last, v, std::chars_format::fixed, 1);
    if (res.ec != std::errc{}) return first;
    return res.ptr;  // this large, never "-0.0"
}

std::string OneDecimal(float v) {
    // Must come first: to_chars would spell these values its own way.
    if (const char* special = NonFiniteText(v)) return special;
    char buf[64];  // the largest float is 39 digits before the point
    return std::string(buf, OneDecimalTo(buf, buf + sizeof buf, v));
}

std::string GeneralNumber(float v) {
    if (const char* special = NonFiniteText(v)) return special;
    if (v == 0.0f) return "0";  // also -0

    // Shortest round-trip digits in scientific form: "-d.ddde+XX".
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    if (res.ec != std::errc{}) return "0";
    std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));

    // Gathers the digits on both sides of the point and reads the power of ten: "-1.25e+01" gives
    // "125" and 1. The sign is left to the caller.
    auto split = [](std::string_view s, std::string& digits, int& exponent) {
        const size_t e = s.find('e');
        digits.clear();
        for (char c : s.substr(0, e))
            if (c >= '0' && c <= '9') digits += c;
        exponent = std::atoi(std::string(s.substr(e + 1)).c_str());
    };
    std::string digits;
    int exponent = 0;
    split(sci, digits, exponent);
    // Six decimals plus the leading digit make seven: 16777216 becomes 1.677722e+07. The exponent
    // is read again because rounding up can carry into it.
    if (digits.size() > 7) {
        // Needs more than float's reliable precision: round to 7 significant digits.
        res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 6);
        if (res.ec != std::errc{}) return "0";
        split(std::string_view(buf, static_cast<size_t>(res.ptr - buf)), digits, exponent);
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string text = v < 0 ? "-" : "";
    if (exponent >= 7 || exponent < -4) {
        text += digits[0];
        if (digits.size() > 1) text += "." + digits.substr(1);
        text += exponent < 0 ? "E-" : "E+";
        const int mag = std::abs(exponent);
        // The exponent shows at least two digits.
        if (mag < 10) text += '0';
        text += std::to_string(mag);
        return text;
    }
    if (exponent < 0) {
        // 1.5e-04 has digits "15" and exponent -4, so three zeros follow the point: "0.00015".
        text += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
        return text;
    }
    // Digits before the point. For 100 the digits are "1" and this is 3, so two zeros are added;
    // for 12.5 "125" is split after 2.
    const size_t intLen = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= intLen) {
        text += digits + std::string(intLen - digits.size(), '0');
    } else {
        text += digits.substr(0, intLen) + "." + digits.substr(intLen);
    }
    return text;
}

std::string ZeroPad3(int n) {
    // Widen first so INT_MIN has a magnitude.
    const long long wide = n;
    // Padding the magnitude alone keeps the sign out of the width: -12 becomes "012", then "-012".
    std::string digits = std::to_string(wide < 0 ? -wide : wide);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return wide < 0 ? "-" + digits : digits;
}

}  // namespace zt
