#pragma once
// index.html: the summary table as HTML tables and the plots beside it, one page that opens
// from the folder alone (its style inline, no scripts, nothing fetched from elsewhere).
#include <string>
#include <vector>

#include "app/tools/sim/PlotWriter.hpp"
#include "app/tools/sim/SimSummary.hpp"

namespace zt::sim {

// `text` with & < > " ' written as character references.
std::string HtmlEscape(const std::string& text);

std::string HtmlReport(const SimSummary& summary, const std::vector<Plot>& plots,
                       const std::vector<PlotOutcome>& outcomes);

}  // namespace zt::sim
