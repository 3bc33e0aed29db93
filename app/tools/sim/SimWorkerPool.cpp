#include "app/tools/sim/SimWorkerPool.hpp"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace zt::sim {

SimWorkerPool::SimWorkerPool(int threads) : threads_(std::max(1, threads)) {}

void SimWorkerPool::Run(int count, const std::function<void(int job, SimTurns& turns)>& job) const {
    SimTurns turns(threads_);
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            turns.Take();
            struct Held {
                SimTurns& turns;
                ~Held() { turns.Give(); }
            } held{turns};
            job(i, turns);
        }
    };
    // Threads are cheap beside a game each; the cap keeps memory bounded for huge sweeps.
    const int64_t alive = std::min<int64_t>(std::max(count, 1), int64_t{threads_} * kAlivePerSlot);
    const int n = static_cast<int>(alive);
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(n - 1));
    for (int t = 1; t < n; ++t) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
}

}  // namespace zt::sim
