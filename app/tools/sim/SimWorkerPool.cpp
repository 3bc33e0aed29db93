/*
 * Shares numbered jobs between the calling thread and short-lived helper threads through one
 * atomic counter.
 */
#include "app/tools/sim/SimWorkerPool.hpp"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace zt::sim {

SimWorkerPool::SimWorkerPool(int threads) : threads_(std::max(1, threads)) {}

void SimWorkerPool::Run(int count, const std::function<void(int job)>& job) const {
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) job(i);
    };
    // With 8 threads and 3 jobs, n is 3: two helpers and the caller. A count of 0 still gives 1,
    // so n - 1 never goes negative.
    const int n = std::min(threads_, std::max(count, 1));
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(n - 1));
    for (int t = 1; t < n; ++t) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
}

}  // namespace zt::sim
