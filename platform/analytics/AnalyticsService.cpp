/*
 * Turns one analytics value into text according to the type the variant holds.
 */
#include "platform/analytics/AnalyticsService.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

namespace zt {

std::string AnalyticsValueText(const AnalyticsValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* whole = std::get_if<long long>(&value)) return std::to_string(*whole);
    const double d = std::get<double>(value);
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
    // The shortest round-trip form of a double needs at most 24 characters, as in
    // -2.2250738585072014e-308, so it fits.
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, d);
    return res.ec == std::errc{} ? std::string(buf, res.ptr) : std::string("0");
}

}  // namespace zt
