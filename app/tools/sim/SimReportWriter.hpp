#pragma once
// Writes a run folder's report (see SimReport.hpp): reads everything first, so a folder that
// cannot be read gets no file at all, then writes the table, the plot files and index.html,
// each file whole (a new file renamed over the old one).
#include <filesystem>
#include <iosfwd>
#include <string>

#include "app/tools/sim/PlotWriter.hpp"

namespace zt::sim {

class SimReportWriter {
public:
    explicit SimReportWriter(PlotWriter plots = PlotWriter()) : plots_(std::move(plots)) {}

    bool Write(const std::filesystem::path& dir, std::ostream& out, std::string* error) const;

private:
    PlotWriter plots_;
};

}  // namespace zt::sim
