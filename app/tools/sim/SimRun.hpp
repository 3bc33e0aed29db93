#pragma once
// A whole run: every player of every group on the worker pool, each group's tables written
// once its last player is done, groups.csv first. A stop keeps what is done and notes the
// groups left partial in INTERRUPTED.txt.
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tools/sim/SimPlan.hpp"

namespace zt::sim {

struct SimRunSummary {
    bool complete = false;  // every player ran its whole span
    bool interrupted = false;
    std::vector<std::string> failures;  // players whose game failed, with the reason
    int64_t framesOnClocks = 0;  // the players' spans done, closed minutes included
    int64_t framesPlayed = 0;    // frames the games ran
    double wallSeconds = 0;
};

class SimRun {
public:
    SimRun(std::vector<RunGroup> groups, std::filesystem::path outDir, int threads, bool progress,
           const std::atomic<bool>* stop);
    // False with `error` when the run folder cannot be written.
    bool Run(SimRunSummary* summary, std::string* error);

private:
    std::vector<RunGroup> groups_;
    std::filesystem::path outDir_;
    int threads_;
    bool progress_;
    const std::atomic<bool>* stop_;
};

}  // namespace zt::sim
