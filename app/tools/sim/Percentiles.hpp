#pragma once
// Percentiles as a spreadsheet computes them by default: over the n sorted values, the p-th
// percentile sits at rank h = (n - 1) * p / 100 (counted from 0), interpolated linearly between
// the values at floor(h) and floor(h) + 1. One value is its own every percentile; of two
// values 10 and 20, the 10th percentile is 11, the median 15 and the 90th 19.
#include <optional>
#include <vector>

namespace zt::sim {

struct Spread {
    double p10 = 0;
    double median = 0;
    double p90 = 0;
};

// `sorted` must be in ascending order; `p` from 0 to 100. Empty input has no percentile.
std::optional<double> Percentile(const std::vector<double>& sorted, double p);

// The 10th percentile, median and 90th percentile of `values` (any order).
std::optional<Spread> SpreadOf(std::vector<double> values);

}  // namespace zt::sim
