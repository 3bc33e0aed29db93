// zoomtail-sim: the balance simulator. Many players of the real game, headless, each played
// by a policy (content/sim/NAME.json) for a span of game time, in parallel; one run group
// for every policy, combination of swept remote parameters and content folder. Writes the
// tables of every group into the run folder, then the report beside them.
//
//   zoomtail-sim --policy taps-buys-cheapest,idle --players 64 --hours 72 --out runs/a
//   zoomtail-sim --policy casual-sessions --remote UnlockFeatureFlow=0,1 --out runs/flows
#include <CLI/CLI.hpp>

#include <signal.h>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/tools/sim/SimPlan.hpp"
#include "app/tools/sim/SimReport.hpp"
#include "app/tools/sim/SimRun.hpp"
#include "platform/device/ContentFolders.hpp"

namespace {
// Set by the handler; main hands its address to the run, which is how a signal reaches it.
std::atomic<bool> gStop{false};
volatile sig_atomic_t gSignal = 0;
// Does no more than record the signal, as little else is allowed inside a handler. The number is
// stored before the flag, so whoever sees the flag set can also read the number. A second signal
// overwrites the first one's number.
extern "C" void OnStop(int sig) {
    gSignal = sig;
    gStop.store(true);
}

// Flattens repeated and comma-joined values into one list: "a,b" and "c,,d" give a, b, c, d. Empty
// parts are dropped, but spaces around a name stay part of it.
std::vector<std::string> SplitCommas(const std::vector<std::string>& in) {
    std::vector<std::string> out;
    for (const std::string& s : in) {
        std::stringstream ss(s);
        std::string part;
        while (std::getline(ss, part, ','))
            if (!part.empty()) out.push_back(part);
    }
    return out;
}
}  // namespace

int main(int argc, char** argv) {
    zt::sim::SimOptions options;
    options.policyDir = zt::ContentFolder("sim", "ZOOMTAIL_SIM_DIR");
    std::string policyDir;
    std::vector<std::string> policies;
    std::string out = "sim-run";
    // The standard lets this return 0 when the core count is unknown, hence the fallback to one
    // thread.
    const unsigned cores = std::thread::hardware_concurrency();
    int threads = cores > 0 ? static_cast<int>(cores) : 1;
    bool quiet = false;

    CLI::App app{"zoomtail-sim: runs simulated players of the game under policies and writes their timelines"};
    app.add_option("--policy", policies, "policy names, comma-separated (files NAME.json in the policy folder)")
        ->required();
    app.add_option("--remote", options.remoteSweeps, "a swept remote parameter, NAME=V1,V2,... (repeatable)");
    app.add_option("--content", options.contentDirs, "an authored-table folder instead of the game's own (repeatable)");
    app.add_option("--players", options.players, "players per run group")->capture_default_str();
    app.add_option("--seed", options.seed, "the run's seed; each player's comes from it, its group and its number")
        ->capture_default_str();
    app.add_option("--hours", options.hours, "hours on each player's clock from the first start")->capture_default_str();
    app.add_option("--out", out, "the run folder")->capture_default_str();
    app.add_option("--threads", threads, "worker threads, one game each at a time (default: every core)");
    app.add_option("--start", options.startClock, "local wall clock of the first start")->capture_default_str();
    app.add_option("--policy-dir", policyDir, "where the policy files are (default: the installed game's, else $ZOOMTAIL_SIM_DIR, else the source tree's content/sim)");
    app.add_flag("--quiet", quiet, "no progress line");
    // Returns from main on --help or a bad option, so nothing below runs then.
    CLI11_PARSE(app, argc, argv);

    // The option has its own variable so that the default found before parsing survives when it is
    // absent or empty.
    if (!policyDir.empty()) options.policyDir = policyDir;
    options.policies = SplitCommas(policies);
    // Bad arguments and a plan that cannot be built both exit with 64, which keeps them apart from
    // the 1 of a run that failed.
    if (threads < 1) {
        std::fprintf(stderr, "zoomtail-sim: --threads must be at least 1\n");
        return 64;
    }
    std::vector<zt::sim::RunGroup> groups;
    std::string error;
    if (!zt::sim::BuildSimPlan(options, &groups, &error)) {
        std::fprintf(stderr, "zoomtail-sim: %s\n", error.c_str());
        return 64;
    }

    // The braces zero sa_flags, so SA_RESTART is off and a blocking system call cut short by a
    // signal may fail with EINTR. Until the handlers are installed, a signal keeps the effect it
    // had when the program started.
    struct sigaction action{};
    action.sa_handler = OnStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    zt::sim::SimRun run(groups, out, threads, !quiet, &gStop);
    zt::sim::SimRunSummary summary;
    if (!run.Run(&summary, &error)) {
        std::fprintf(stderr, "zoomtail-sim: %s\n", error.c_str());
        return 1;
    }
    // These are printed but do not set the exit status themselves; `complete` decides it at the
    // end.
    for (const std::string& f : summary.failures) std::fprintf(stderr, "zoomtail-sim: %s\n", f.c_str());
    // Sixty frames make one game second: 216000 frames are 3600 seconds, an hour of play.
    const double played = static_cast<double>(summary.framesPlayed) / 60.0;
    std::fprintf(stderr, "zoomtail-sim: %.0f game seconds played in %.1f s of wall time (%.0f game s per wall s, %d threads)",
                 played, summary.wallSeconds, summary.wallSeconds > 0 ? played / summary.wallSeconds : 0.0, threads);
    // Clocks can run ahead of the frames played. The figure printed is the whole clock time, not
    // the difference.
    if (summary.framesOnClocks > summary.framesPlayed)
        std::fprintf(stderr, "; %.0f s on the players' clocks with the closed hours",
                     static_cast<double>(summary.framesOnClocks) / 60.0);
    std::fputc('\n', stderr);
    if (summary.interrupted)
        std::fprintf(stderr, "zoomtail-sim: stopped; what was done is in %s (see INTERRUPTED.txt)\n", out.c_str());
    // Reached after an interrupted run too, so the groups' report is still attempted. A failure
    // here is reported without changing the exit status. The report gets stdout, while main's own
    // messages go to stderr, so the two can be redirected separately.
    if (!zt::sim::WriteSimReport(out, std::cout, &error)) std::fprintf(stderr, "zoomtail-sim: report: %s\n", error.c_str());
    // The shell's convention for death by signal: SIGINT (2) gives 130, SIGTERM (15) gives 143.
    // SIGINT stands in if the run says it was interrupted but no number was recorded.
    if (summary.interrupted) return 128 + (gSignal != 0 ? static_cast<int>(gSignal) : SIGINT);
    return summary.complete ? 0 : 1;
}
