#pragma once
// The summary table as plain text with fixed column widths, the same bytes for the same
// figures: what the simulator prints at the end and writes to summary.txt.
#include <string>
#include <vector>

#include "app/tools/sim/SimSummary.hpp"

namespace zt::sim {

// What the percentile and "never" columns mean, one sentence per entry.
const std::vector<std::string>& SummaryExplanation();
// One group's description: policy, remote values, content, players, seed, hours.
std::string GroupDetails(const GroupSummary& g);
// A row's percentile cells as the table writes them ("-" when nobody reached the mark).
std::string TimeCell(const MarkRow& row, double Spread::*which);
std::string GoldCell(const MarkRow& row, double Spread::*which);

std::string SummaryText(const SimSummary& summary);

}  // namespace zt::sim
