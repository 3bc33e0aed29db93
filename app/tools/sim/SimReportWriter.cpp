/*
 * Builds a run folder's report. Write reads and summarizes the folder, plans the plots, saves the
 * table and plot files, prints the table, then has the plots drawn and saves index.html last,
 * because the page takes the drawing outcomes. The first file that fails in WriteWhole ends the
 * call with false, and files already replaced stay.
 */
#include "app/tools/sim/SimReportWriter.hpp"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <system_error>
#include <utility>
#include <vector>

#include "app/tools/sim/HtmlReport.hpp"
#include "app/tools/sim/RunFolder.hpp"
#include "app/tools/sim/SimSummary.hpp"
#include "app/tools/sim/SummaryText.hpp"

namespace zt::sim {

namespace {

namespace fs = std::filesystem;

// Writes beside the target and renames over it, so a reader sees the old file or the new one, and
// a failed write leaves the old one in place.
bool WriteWhole(const fs::path& path, const std::string& text, std::string* error) {
    fs::path temp = path;
    temp += ".new";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << text;
        // Pushes buffered text out so that a full disk shows in the check below; the end of the
        // scope then closes the file before the rename.
        file.flush();
        if (!file) {
            if (error) *error = "cannot write " + temp.string();
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        if (error) *error = "cannot replace " + path.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace

bool SimReportWriter::Write(const fs::path& dir, std::ostream& out, std::string* error) const {
    RunFolder folder;
    if (!ReadRunFolder(dir, folder, error)) return false;
    const SimSummary summary = Summarize(folder);
    std::vector<ReportFile> files;
    const std::vector<Plot> plots = plots_.Plan(summary, files);
    const std::string table = SummaryText(summary);
    files.push_back({"summary.txt", table});
    for (const ReportFile& f : files)
        if (!WriteWhole(dir / f.name, f.text, error)) return false;
    for (const Plot& p : plots) {
        if (p.absent.empty()) continue;
        std::error_code ec;  // a script left by an earlier report would draw stale data
        fs::remove(dir / (p.name + ".gp"), ec);
    }
    out << table;

    const std::vector<PlotOutcome> outcomes = plots_.Draw(dir, plots);
    if (!WriteWhole(dir / "index.html", HtmlReport(summary, plots, outcomes), error)) return false;
    out << "\n";
    // One line per outcome, so a missing gnuplot is said once, not once per plot.
    std::vector<std::pair<std::string, std::string>> lines;  // note ("" for drawn) → plots
    for (const PlotOutcome& o : outcomes) {
        const std::string note = o.drawn ? "" : o.note;
        // A linear search keeps the notes in the order they first appear. Outcomes a and b with
        // the same note share one entry, "a.png, b.png".
        auto it = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.first == note; });
        if (it == lines.end()) it = lines.insert(lines.end(), {note, ""});
        it->second += (it->second.empty() ? "" : ", ") + o.name + ".png";
    }
    for (const auto& [note, names] : lines) {
        if (note.empty())
            out << "plots drawn: " << names << "\n";
        else
            out << "not drawn: " << names << ": " << note << "\n";
    }
    out << "report: " << (dir / "index.html").string() << "\n";
    out.flush();
    return true;
}

}  // namespace zt::sim
