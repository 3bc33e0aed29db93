/*
 * Plays each player of each group as one job on a worker pool and totals the results. Run writes
 * groups.csv, makes a scratch folder, lists the jobs, lets the workers fill one result slot each
 * and then sums the slots into the summary. Workers share atomic counters for progress and for the
 * players left in a group; whoever takes a group's count to zero writes its tables. A failed table
 * still leaves the summary filled, while the earlier failures return before touching it.
 */
#include "app/tools/sim/SimRun.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>

#include "app/tools/sim/SimCsv.hpp"
#include "app/tools/sim/SimPlayer.hpp"
#include "app/tools/sim/SimProgress.hpp"
#include "app/tools/sim/SimWorkerPool.hpp"

namespace zt::sim {

SimRun::SimRun(std::vector<RunGroup> groups, std::filesystem::path outDir, int threads, bool progress,
               const std::atomic<bool>* stop)
    : groups_(std::move(groups)), outDir_(std::move(outDir)), threads_(threads), progress_(progress), stop_(stop) {}

// Failures and played frames are added to what `summary` already holds, so pass a fresh one.
bool SimRun::Run(SimRunSummary* summary, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(outDir_, ec);
    if (ec) {
        if (error) *error = outDir_.string() + ": " + ec.message();
        return false;
    }
    // A note left by an earlier run into the same folder would wrongly mark this one.
    fs::remove(outDir_ / "INTERRUPTED.txt", ec);
    if (!SimCsv::WriteGroups(outDir_, groups_, error)) return false;
    // The games' own files (analytics, consent answer, ...) go to a scratch folder per player.
    std::string pattern = (fs::temp_directory_path(ec) / "zoomtail-sim-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        if (error) *error = "no scratch folder for the games under " + fs::temp_directory_path(ec).string();
        return false;
    }
    const fs::path scratch = pattern;

    struct Job {
        size_t group;
        int player;
    };
    std::vector<Job> jobs;
    int64_t totalFrames = 0;
    for (size_t g = 0; g < groups_.size(); ++g)
        for (int p = 0; p < groups_[g].players; ++p) {
            jobs.push_back({g, p});
            // Hours are cut to whole seconds before they become frames: 1.5 hours is 5400 s times
            // kFramesPerSecond.
            totalFrames += static_cast<int64_t>(groups_[g].hours * 3600.0) * SimPlayer::kFramesPerSecond;
        }
    std::vector<std::vector<SimPlayerResult>> results(groups_.size());
    std::vector<std::unique_ptr<std::atomic<int>>> left;
    for (size_t g = 0; g < groups_.size(); ++g) {
        // Sized up front, so each worker writes to its own slot without a lock and the vector
        // never moves under them.
        results[g].resize(static_cast<size_t>(groups_[g].players));
        left.push_back(std::make_unique<std::atomic<int>>(groups_[g].players));
    }
    std::atomic<int> playersDone{0};
    std::atomic<int64_t> framesDone{0};
    std::mutex writeMutex;
    std::string writeError;

    const auto started = std::chrono::steady_clock::now();
    {
        // Declared before the pool and so destroyed after it; its destructor ends the progress
        // line before the code below runs.
        std::unique_ptr<SimProgress> bar;
        if (progress_)
            bar = std::make_unique<SimProgress>(static_cast<int>(jobs.size()), totalFrames, &playersDone, &framesDone,
                                                stderr);
        SimWorkerPool pool(threads_);
        pool.Run(static_cast<int>(jobs.size()), [&](int index) {
            const Job job = jobs[static_cast<size_t>(index)];
            const RunGroup& group = groups_[job.group];
            const fs::path folder = scratch / ("g" + std::to_string(group.index) + "-p" + std::to_string(job.player));
            SimPlayerResult r;
            // A skipped player is still stored and counted like the rest. Otherwise the group's
            // count would never reach zero and its tables wouldn't be written.
            if (stop_ && stop_->load()) {
                r.complete = false;  // never started
            } else {
                SimPlayer player(group, job.player, folder, stop_, &framesDone);
                r = player.Run();
            }
            std::error_code rmError;
            fs::remove_all(folder, rmError);
            results[job.group][static_cast<size_t>(job.player)] = std::move(r);
            ++playersDone;
            // The last player of a group writes its tables.
            if (left[job.group]->fetch_sub(1) == 1) {
                std::string why;
                if (!SimCsv::WriteGroup(outDir_, group, results[job.group], &why)) {
                    std::lock_guard lock(writeMutex);
                    // Only the first error is kept. Other groups still get their tables, and Run
                    // returns the error at the end.
                    if (writeError.empty()) writeError = why;
                }
                // The samples are written out by now; the totals below need only the error, the
                // complete flag and the frame count.
                for (SimPlayerResult& done : results[job.group]) {
                    done.samples.clear();
                    done.samples.shrink_to_fit();
                }
            }
        });
    }
    fs::remove_all(scratch, ec);
    summary->wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    summary->framesOnClocks = framesDone.load();
    summary->interrupted = stop_ && stop_->load();
    summary->complete = true;
    std::string note;
    for (size_t g = 0; g < groups_.size(); ++g) {
        int partial = 0;
        for (size_t p = 0; p < results[g].size(); ++p) {
            const SimPlayerResult& r = results[g][p];
            if (!r.error.empty())
                summary->failures.push_back("group " + std::to_string(g) + " player " + std::to_string(p) + ": " + r.error);
            if (!r.complete) ++partial;
            summary->framesPlayed += r.playedFrames;
        }
        if (partial > 0) {
            summary->complete = false;
            note += "group " + std::to_string(g) + ": " + std::to_string(partial) + " of " +
                    std::to_string(results[g].size()) + " players stopped before " +
                    std::to_string(groups_[g].hours) + " hours\n";
        }
    }
    // Written for failed players as well as for a stop; the first line tells which.
    if (!note.empty()) {
        std::ofstream out(outDir_ / "INTERRUPTED.txt");
        out << (summary->interrupted ? "The run was stopped; what was done is kept.\n" : "Some players failed.\n") << note;
    }
    if (!writeError.empty()) {
        if (error) *error = writeError;
        return false;
    }
    return true;
}

}  // namespace zt::sim
