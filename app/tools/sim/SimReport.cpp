/*
 * Writes a run folder's report through a SimReportWriter built with its default PlotWriter.
 */
#include "app/tools/sim/SimReport.hpp"

#include "app/tools/sim/SimReportWriter.hpp"

namespace zt::sim {

bool WriteSimReport(const std::filesystem::path& dir, std::ostream& out, std::string* error) {
    return SimReportWriter().Write(dir, out, error);
}

}  // namespace zt::sim
