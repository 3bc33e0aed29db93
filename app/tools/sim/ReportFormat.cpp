#include "app/tools/sim/ReportFormat.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zt::sim {

std::string HoursMinutes(double seconds) {
    // Ten thousand years of game time is past any run; the bound keeps the conversion defined.
    const double minutes = std::clamp(std::round(seconds / 60.0), 0.0, 5.0e9);
    const auto total = static_cast<long long>(minutes);
    const long long mm = total % 60;
    return std::to_string(total / 60) + ":" + (mm < 10 ? "0" : "") + std::to_string(mm);
}

std::string Fixed(double value, int decimals) {
    char buf[512];  // room for the widest double in fixed notation
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc{}) return "?";
    std::string s(buf, r.ptr);
    if (s.rfind("-0", 0) == 0 && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

std::string Plain(double value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return r.ec == std::errc{} ? std::string(buf, r.ptr) : "?";
}

std::string NeverCell(size_t reached, size_t players) {
    return std::to_string(players - std::min(reached, players)) + "/" + std::to_string(players) + " never";
}

}  // namespace zt::sim
