#pragma once
// The run's progress on standard error: players done, game hours simulated and the time
// left. On a terminal one line redrawn a few times a second; otherwise a line every few
// seconds. Nothing for a run that ends within its first second.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>

namespace zt::sim {

class SimProgress {
public:
    SimProgress(int players, int64_t totalFrames, const std::atomic<int>* playersDone,
                const std::atomic<int64_t>* framesDone, std::FILE* out);
    ~SimProgress();  // stops and ends the line
    void Stop();

    // One line of the display, e.g. "players 3/64, 120.0 of 4608.0 game hours, 12 s left".
    static std::string Line(int done, int players, int64_t frames, int64_t totalFrames, double elapsedSeconds);

private:
    int players_;
    int64_t totalFrames_;
    const std::atomic<int>* playersDone_;
    const std::atomic<int64_t>* framesDone_;
    std::FILE* out_;
    bool terminal_;
    bool drawn_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;

    void Loop();
};

}  // namespace zt::sim
