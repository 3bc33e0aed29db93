/*
 * Prepares three gnuplot charts from the summary and then runs gnuplot on them. Plan only composes
 * text: it appends the data files and scripts to a list and returns one Plot per chart, with a
 * reason in absent when there is nothing to show. The caller must have put those files in the
 * folder before Draw, which starts gnuplot there once per chart, waits for it and records an
 * outcome. Scripts, data, images and logs find each other by relative names built from the plot
 * name or group id.
 */
#include "app/tools/sim/PlotWriter.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "app/tools/sim/ReportFormat.hpp"

// Handed to the spawned gnuplot, so it sees the same environment as this process.
extern char** environ;

namespace zt::sim {

namespace {

namespace fs = std::filesystem;

// A gnuplot single-quoted string: only a quote needs doubling. Line ends and other control
// bytes would end the command, so they become spaces.
std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (const char c : s) {
        // The text it's becomes 'it''s'. The cast below matters where char is signed: bytes of
        // UTF-8 letters would be negative there, count as control bytes and turn into spaces.
        if (c == '\'')
            q += "''";
        else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            q += ' ';
        else
            q += c;
    }
    return q + "'";
}

// The image name set here is the one Draw looks for afterwards. The key argument goes in unquoted,
// as it holds gnuplot keywords rather than text.
std::string Preamble(const std::string& name, const std::string& title, const std::string& xlabel,
                     const std::string& ylabel, const std::string& key) {
    // noenhanced: policy names and remote values are printed as written, '_' and '^' included.
    return "# Drawn by: gnuplot " + name + ".gp (in this folder)\n"
           "set terminal pngcairo size 1200,720 noenhanced font 'DejaVu Sans,11'\n"
           "set output " + Quoted(name + ".png") + "\n"
           "set title " + Quoted(title) + "\n"
           "set xlabel " + Quoted(xlabel) + "\n"
           "set ylabel " + Quoted(ylabel) + "\n"
           "set grid\n"
           "set key " + key + "\n";
}

std::string Legend(const GroupSummary& g) { return g.id + ": " + g.Label(); }

// Groups side by side at one x drawn a little apart, so their bars do not hide each other.
double Offset(size_t index, size_t count) {
    if (count < 2) return 0;
    // Three groups get a step of 0.15 and sit at -0.15, 0 and 0.15; six get 0.1 and reach from
    // -0.25 to 0.25. The shift stays under 0.3 either way, so groups never run into those of the
    // next whole x.
    const double step = std::min(0.6 / static_cast<double>(count), 0.15);
    return (static_cast<double>(index) - static_cast<double>(count - 1) / 2.0) * step;
}

// With x written before them, these become columns 2, 3 and 4 of a data file; the plot commands
// below rely on that order.
std::string SpreadColumns(const Spread& s, double scale, int decimals) {
    return Fixed(s.p10 * scale, decimals) + " " + Fixed(s.median * scale, decimals) + " " +
           Fixed(s.p90 * scale, decimals);
}

bool NonEmptyFile(const fs::path& p) {
    std::error_code ec;
    // The size call reports failure through ec and returns a huge number, so the size test alone
    // would pass; ec has to be checked last.
    return fs::is_regular_file(p, ec) && fs::file_size(p, ec) > 0 && !ec;
}

// Only lines with something on them count towards the limit; they are joined with " / " to fit in
// a one-line note.
std::string FirstLines(const fs::path& p, size_t count) {
    std::ifstream in(p);
    std::string line, text;
    for (size_t i = 0; i < count && std::getline(in, line);) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (!text.empty()) text += " / ";
        text += line;
        ++i;
    }
    return text;
}

}  // namespace

// Files are appended, so entries already in the list stay. A chart without data still gets its
// Plot, which keeps its place in the report, but no script.
std::vector<Plot> PlotWriter::Plan(const SimSummary& summary, std::vector<ReportFile>& files) const {
    std::vector<Plot> plots;
    const size_t n = summary.groups.size();

    {  // Level over time.
        Plot plot{"level-over-time",
                  "Level over game time per run group: the line is the median player, the band the 10th to "
                  "90th percentile.",
                  ""};
        std::string gp = Preamble(plot.name, "Level over game time (line: median; band: 10th to 90th percentile)",
                                  "game time (hours)", "level", "left top inside box opaque");
        std::string lines;
        for (size_t i = 0; i < n; ++i) {
            const GroupSummary& g = summary.groups[i];
            // Skipped groups still use up their index, so a group keeps the same line type in all
            // three charts.
            if (g.levelBand.empty()) continue;
            const std::string dat = "level-" + g.id + ".dat";
            std::string text = "# group " + g.id + ": game hours, level p10, median, p90 over the players\n";
            for (const BandPoint& b : g.levelBand) text += Fixed(b.hours, 4) + " " + SpreadColumns(b.level, 1, 2) + "\n";
            files.push_back({dat, std::move(text)});
            const std::string lt = std::to_string(i + 1);
            // The first group opens the plot command and later ones continue it after a comma and
            // a backslash. The band between columns 2 and 4 comes before the median line, which is
            // thus drawn on top.
            lines += std::string(lines.empty() ? "plot " : ", \\\n     ") + Quoted(dat) +
                     " using 1:2:4 with filledcurves fillstyle transparent solid 0.2 noborder linetype " + lt +
                     " notitle, \\\n     " + Quoted(dat) + " using 1:3 with lines linewidth 2 linetype " + lt +
                     " title " + Quoted(Legend(g));
        }
        if (lines.empty()) {
            plot.absent = "no samples in any group";
        } else {
            files.push_back({plot.name + ".gp", gp + lines + "\n"});
        }
        plots.push_back(std::move(plot));
    }

    {  // Gold per hour at each level.
        Plot plot{"gold-per-hour",
                  "Gold per game hour at each level per run group: the point is the median player, the bar the "
                  "10th to 90th percentile.",
                  ""};
        // The smallest p10 and largest p90 over all groups choose the axis: 50 to 6000 is a factor
        // of 120 and becomes logarithmic, 100 to 5000 is 50 and stays linear. A low of zero or
        // less also stays linear, since a logarithmic axis can't show it.
        double low = 0, high = 0;
        bool any = false;
        for (const GroupSummary& g : summary.groups) {
            for (const MarkRow& r : g.gold) {
                if (!r.spread) continue;
                low = any ? std::min(low, r.spread->p10) : r.spread->p10;
                high = any ? std::max(high, r.spread->p90) : r.spread->p90;
                any = true;
            }
        }
        std::string gp = Preamble(plot.name, "Gold per hour at each level (point: median; bar: 10th to 90th percentile)",
                                  "level", "gold per game hour", "left top inside box opaque");
        // An idle economy grows by orders of magnitude; a linear axis would flatten the early levels.
        if (any && low > 0 && high / low >= 100) gp += "set logscale y\nset format y '%.0f'\n";
        std::string lines;
        for (size_t i = 0; i < n; ++i) {
            const GroupSummary& g = summary.groups[i];
            std::string text = "# group " + g.id + ": level, gold per hour p10, median, p90 over the players\n";
            bool rows = false;
            for (size_t k = 0; k < g.gold.size(); ++k) {
                if (!g.gold[k].spread) continue;
                // Row k of gold belongs to goldLevels[k], so that list must be at least as long.
                text += std::to_string(g.goldLevels[k]) + " " + SpreadColumns(*g.gold[k].spread, 1, 2) + "\n";
                rows = true;
            }
            // A group without rows adds neither a file nor a plot entry, so the script names only
            // data files that exist in the list.
            if (!rows) continue;
            const std::string dat = "gold-" + g.id + ".dat";
            files.push_back({dat, std::move(text)});
            // The columns are the shifted x, the median as the point, then p10 and p90 as the ends
            // of the bar. The shift counts all groups, empty ones too, so it is the same here as
            // in the unlock chart.
            lines += std::string(lines.empty() ? "plot " : ", \\\n     ") + Quoted(dat) + " using ($1+" +
                     Fixed(Offset(i, n), 3) + "):3:2:4 with yerrorlines linewidth 2 pointtype 7 linetype " +
                     std::to_string(i + 1) + " title " + Quoted(Legend(g));
        }
        if (lines.empty()) {
            plot.absent = "no player was sampled twice at one level";
        } else {
            files.push_back({plot.name + ".gp", gp + lines + "\n"});
        }
        plots.push_back(std::move(plot));
    }

    {  // Time to each unlock.
        Plot plot{"unlocks",
                  "Game time to each unlock per run group: the point is the median of the players who unlocked it, "
                  "the bar the 10th to 90th percentile (the table counts those who never did).",
                  ""};
        std::string gp = Preamble(plot.name,
                                  "Game time to each unlock (point: median; bar: 10th to 90th percentile of those "
                                  "who unlocked it)",
                                  "unlocked feature", "game time (hours)", "left top inside box opaque");
        std::string tics;
        // Places each unlock's name at its number, counted from 1; the data rows below use the
        // same k + 1.
        for (size_t k = 0; k < summary.unlocks.size(); ++k)
            tics += (k ? ", " : "") + Quoted(summary.unlocks[k]) + " " + std::to_string(k + 1);
        gp += "set xtics (" + tics + ") rotate by -30\n";
        // Leaves half a unit free on both sides, enough for the shifted points: three unlocks give
        // 0.5 to 3.5.
        gp += "set xrange [0.5:" + Fixed(static_cast<double>(summary.unlocks.size()) + 0.5, 1) + "]\n";
        gp += "set yrange [0:*]\n";
        std::string lines;
        for (size_t i = 0; i < n; ++i) {
            const GroupSummary& g = summary.groups[i];
            std::string text = "# group " + g.id + ": unlock number, game hours p10, median, p90 over the players "
                                                   "who unlocked it\n";
            bool rows = false;
            for (size_t k = 0; k < g.unlockTimes.size(); ++k) {
                if (!g.unlockTimes[k]) continue;
                // The times are in seconds, and the scale turns them into hours: 5400 becomes 1.5.
                // Entry k must match summary.unlocks[k], whose name is the label at that x.
                text += std::to_string(k + 1) + " " + SpreadColumns(*g.unlockTimes[k], 1.0 / 3600.0, 4) + "\n";
                rows = true;
            }
            if (!rows) continue;
            const std::string dat = "unlocks-" + g.id + ".dat";
            files.push_back({dat, std::move(text)});
            lines += std::string(lines.empty() ? "plot " : ", \\\n     ") + Quoted(dat) + " using ($1+" +
                     Fixed(Offset(i, n), 3) + "):3:2:4 with yerrorbars linewidth 2 pointtype 7 linetype " +
                     std::to_string(i + 1) + " title " + Quoted(Legend(g));
        }
        if (lines.empty()) {
            plot.absent = "nothing was unlocked in any group";
        } else {
            files.push_back({plot.name + ".gp", gp + lines + "\n"});
        }
        plots.push_back(std::move(plot));
    }
    return plots;
}

// Returns one outcome per plot in the same order, which the HTML report relies on. A failure ends
// up in that plot's note and the others still get their turn.
std::vector<PlotOutcome> PlotWriter::Draw(const fs::path& dir, const std::vector<Plot>& plots) const {
    std::vector<PlotOutcome> outcomes;
    std::string missing;  // set once gnuplot turned out not to be there
    for (const Plot& plot : plots) {
        PlotOutcome o{plot.name, false, ""};
        const fs::path png = dir / (plot.name + ".png");
        const fs::path log = dir / (plot.name + ".log");
        std::error_code ec;
        fs::remove(png, ec);  // an image from an earlier report must not pass for this one
        if (!plot.absent.empty()) {
            o.note = plot.absent;
        } else if (!missing.empty()) {
            // After gnuplot was not found once, the remaining plots reuse the message without
            // another attempt.
            o.note = missing;
        } else {
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            const std::string dirText = dir.string(), logName = plot.name + ".log", script = plot.name + ".gp";
            // Must be the first action: the log's relative name and those inside the script are
            // then resolved in the report folder, while this process keeps its own working
            // directory.
            posix_spawn_file_actions_addchdir_np(&actions, dirText.c_str());
            // With empty input gnuplot can't sit waiting for someone to type.
            posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 1, logName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // Comes after standard output was pointed at the log, so error messages land in the
            // same file.
            posix_spawn_file_actions_adddup2(&actions, 1, 2);
            // The list must end with a null pointer. It points into gnuplot_ and script, which
            // have to live until the spawn call returns.
            std::vector<char*> argv{const_cast<char*>(gnuplot_.c_str()), const_cast<char*>(script.c_str()), nullptr};
            pid_t pid = 0;
            const int rc = posix_spawnp(&pid, gnuplot_.c_str(), &actions, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            // posix_spawnp returns the error number itself. The log may already have been created
            // by the file actions before the start failed, so it is removed.
            if (rc != 0) {
                fs::remove(log, ec);
                if (rc == ENOENT) {
                    missing = (gnuplot_ == "gnuplot" ? std::string("gnuplot") : "gnuplot (" + gnuplot_ + ")") +
                              " is not installed (on Debian: apt-get install gnuplot-nox); the .gp and .dat "
                              "files are in the folder to draw them later";
                    o.note = missing;
                } else {
                    o.note = "cannot start " + gnuplot_ + ": " + std::strerror(rc);
                }
            } else {
                int status = 0;
                // A signal can interrupt the wait; trying again makes sure the child is collected
                // and its status is real.
                while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
                }
                const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
                if (!exited) {
                    const std::string how = WIFEXITED(status) ? "exited with " + std::to_string(WEXITSTATUS(status))
                                            : WIFSIGNALED(status) ? "was stopped by signal " + std::to_string(WTERMSIG(status))
                                                                  : "ended abnormally";
                    o.note = "gnuplot " + how + " on " + script;
                    if (NonEmptyFile(log)) o.note += ": " + FirstLines(log, 3) + " (see " + logName + ")";
                    // A failed run may leave a partial image, which must not end up in the folder
                    // as if it were finished.
                    fs::remove(png, ec);
                } else if (!NonEmptyFile(png)) {
                    // A zero exit status alone is not enough; the image must also exist and have
                    // content.
                    o.note = "gnuplot left no image for " + script;
                    if (NonEmptyFile(log)) o.note += " (see " + logName + ")";
                } else {
                    o.drawn = true;
                }
                // An empty log says nothing and is dropped; one with warnings stays, even when the
                // image was drawn.
                if (!NonEmptyFile(log)) fs::remove(log, ec);
            }
        }
        outcomes.push_back(std::move(o));
    }
    return outcomes;
}

}  // namespace zt::sim
