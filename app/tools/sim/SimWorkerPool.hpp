#pragma once
// Runs numbered jobs on a fixed number of threads. Each thread takes the next job number as
// it becomes free, so which thread runs a job never changes what the job does.
#include <functional>

namespace zt::sim {

class SimWorkerPool {
public:
    explicit SimWorkerPool(int threads);
    // Runs job(0) ... job(count - 1) and returns when all have returned.
    void Run(int count, const std::function<void(int job)>& job) const;
    int Threads() const { return threads_; }

private:
    int threads_;
};

}  // namespace zt::sim
