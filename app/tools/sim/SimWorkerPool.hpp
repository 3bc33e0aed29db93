#pragma once
// Runs numbered jobs, each on a thread of its own while it runs, at most `threads` of them at
// a time. More jobs than that are alive at once and take turns (SimTurns), so the last round
// does not leave cores idle. Which thread runs a job never changes what the job does.
#include <functional>

#include "app/tools/sim/SimTurns.hpp"

namespace zt::sim {

class SimWorkerPool {
public:
    // Jobs alive at once per running slot: enough that the last round still fills every core.
    static constexpr int kAlivePerSlot = 8;

    explicit SimWorkerPool(int threads);
    // Runs job(0) ... job(count - 1) and returns when all have returned. A job holds a running
    // slot while it runs; it calls turns.Pass() where it can let a waiting job go first.
    void Run(int count, const std::function<void(int job, SimTurns& turns)>& job) const;
    int Threads() const { return threads_; }

private:
    int threads_;
};

}  // namespace zt::sim
