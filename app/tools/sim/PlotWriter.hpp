#pragma once
// The report's plots: the data files (.dat) and gnuplot scripts (.gp) that draw them, and the
// step that runs gnuplot on each script in the run folder as a child process. The scripts
// name their files relative to the folder, so `gnuplot level-over-time.gp` there redraws a
// plot by hand after a designer edits its script.
#include <filesystem>
#include <string>
#include <vector>

#include "app/tools/sim/SimSummary.hpp"

namespace zt::sim {

struct ReportFile {
    std::string name;  // within the run folder
    std::string text;
};

struct Plot {
    std::string name;     // "level-over-time": the script is name.gp, the image name.png
    std::string caption;  // what the plot shows, for index.html
    std::string absent;   // why there is no plot (no data), empty when there is a script
};

struct PlotOutcome {
    std::string name;
    bool drawn = false;
    std::string note;  // why it was not drawn
};

class PlotWriter {
public:
    // `gnuplot` is the program run (looked up on PATH when it has no slash).
    explicit PlotWriter(std::string gnuplot = "gnuplot") : gnuplot_(std::move(gnuplot)) {}

    // The plots of `summary`, and the .dat and .gp files they need (written by the caller).
    std::vector<Plot> Plan(const SimSummary& summary, std::vector<ReportFile>& files) const;

    // Runs gnuplot on each planned script in `dir`, its output beside it as name.log (removed
    // when empty). A plot is drawn when gnuplot exits with 0 and left a non-empty PNG; a
    // missing gnuplot fails every plot with a message saying how to install it.
    std::vector<PlotOutcome> Draw(const std::filesystem::path& dir, const std::vector<Plot>& plots) const;

private:
    std::string gnuplot_;
};

}  // namespace zt::sim
