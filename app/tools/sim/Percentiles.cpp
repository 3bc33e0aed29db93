/*
 * Computes interpolated percentiles of a list of numbers; SpreadOf sorts its own copy once and
 * reads all three ranks from it.
 */
#include "app/tools/sim/Percentiles.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace zt::sim {

std::optional<double> Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return std::nullopt;
    const double clamped = std::clamp(p, 0.0, 100.0);
    const double h = static_cast<double>(sorted.size() - 1) * clamped / 100.0;
    const double below = std::floor(h);
    const auto i = static_cast<size_t>(below);  // 0 <= below <= size - 1
    // The last value has no neighbour above it to blend with. Four values at p = 50 give h = 1.5,
    // halfway between the second and third.
    if (i + 1 >= sorted.size()) return sorted.back();
    return sorted[i] + (h - below) * (sorted[i + 1] - sorted[i]);
}

std::optional<Spread> SpreadOf(std::vector<double> values) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    return Spread{*Percentile(values, 10), *Percentile(values, 50), *Percentile(values, 90)};
}

}  // namespace zt::sim
