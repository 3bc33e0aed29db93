/*
 * Shows a run's progress from a thread of its own. The constructor starts the thread, which loads
 * the two shared counters and formats them with Line; Stop sets a flag under the mutex, wakes the
 * thread and joins it. The counters and the stream must outlive the object.
 */
#include "app/tools/sim/SimProgress.hpp"

#include <unistd.h>

#include <chrono>
#include <string>

namespace zt::sim {

SimProgress::SimProgress(int players, int64_t totalFrames, const std::atomic<int>* playersDone,
                         const std::atomic<int64_t>* framesDone, std::FILE* out)
    : players_(players),
      totalFrames_(totalFrames),
      playersDone_(playersDone),
      framesDone_(framesDone),
      out_(out),
      terminal_(isatty(fileno(out)) == 1) {
    thread_ = std::thread([this] { Loop(); });
}

SimProgress::~SimProgress() { Stop(); }

void SimProgress::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (stop_) return;
        stop_ = true;
    }
    // The lock is released by now: Loop must take it again to wake, so joining while holding it
    // would hang.
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::string SimProgress::Line(int done, int players, int64_t frames, int64_t totalFrames, double elapsedSeconds) {
    const double hours = static_cast<double>(frames) / (60.0 * 3600.0);
    const double total = static_cast<double>(totalFrames) / (60.0 * 3600.0);
    char buf[160];
    int n = std::snprintf(buf, sizeof buf, "players %d/%d, %.1f of %.1f game hours", done, players, hours, total);
    // snprintf returns the length it wanted, so a cut text gives an `n` past the buffer and gets
    // no estimate. Zero frames get none either, as the division needs them.
    if (frames > 0 && frames < totalFrames && n > 0 && static_cast<size_t>(n) < sizeof buf) {
        // Time spent, scaled by frames left over frames done: 10 s for a quarter of the frames
        // gives 30 s.
        const double left = elapsedSeconds * static_cast<double>(totalFrames - frames) / static_cast<double>(frames);
        std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), ", about %.0f s left", left);
    }
    return buf;
}

void SimProgress::Loop() {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    const auto every = terminal_ ? std::chrono::milliseconds(250) : std::chrono::milliseconds(5000);
    std::unique_lock lock(mutex_);
    // A run done within a second shows nothing.
    if (wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stop_; })) return;
    for (;;) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
        const std::string line =
            Line(playersDone_->load(), players_, framesDone_->load(), totalFrames_, elapsed);
        if (terminal_) std::fprintf(out_, "\r\033[K%s", line.c_str());
        else std::fprintf(out_, "zoomtail-sim: %s\n", line.c_str());
        std::fflush(out_);
        drawn_ = true;
        if (wake_.wait_for(lock, every, [this] { return stop_; })) break;
    }
    if (terminal_ && drawn_) {
        std::fputc('\n', out_);
        std::fflush(out_);
    }
}

}  // namespace zt::sim
