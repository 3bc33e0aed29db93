// Players taking turns: never more running than there are slots, and passing a slot keeps
// everyone's progress together (the last round of a run must not leave cores idle).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "app/tools/sim/SimTurns.hpp"
#include "app/tools/sim/SimWorkerPool.hpp"

namespace zt::test {
namespace {
using sim::SimTurns;
using sim::SimWorkerPool;

// Counts the holders of a slot and remembers the most seen at once.
struct Occupancy {
    std::atomic<int> now{0};
    std::atomic<int> most{0};
    void Enter() {
        const int n = ++now;
        for (int m = most.load(); n > m && !most.compare_exchange_weak(m, n);) {
        }
    }
    void Leave() { --now; }
};

TEST(SimTurnsTest, PassingKeepsEveryPlayersStepsTogetherAndNoMoreRunThanSlots) {
    constexpr int kSlots = 2, kPlayers = 6, kSteps = 20;
    SimTurns turns(kSlots);
    // Hold both slots until every player is queued, so the order of the queue decides.
    turns.Take();
    turns.Take();
    Occupancy occupancy;
    std::mutex logMutex;
    std::vector<int> steps(kPlayers, 0);
    std::vector<int> othersWhenFirstDone;
    std::vector<std::thread> players;
    for (int p = 0; p < kPlayers; ++p)
        players.emplace_back([&, p] {
            turns.Take();
            for (int s = 0; s < kSteps; ++s) {
                occupancy.Enter();
                {
                    std::lock_guard lock(logMutex);
                    ++steps[static_cast<size_t>(p)];
                    if (steps[static_cast<size_t>(p)] == kSteps && othersWhenFirstDone.empty())
                        othersWhenFirstDone = steps;
                }
                // A step long beside waking a thread, as a game minute is.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                occupancy.Leave();
                if (s + 1 < kSteps) turns.Pass();
            }
            turns.Give();
        });
    while (turns.Waiting() < kPlayers) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    turns.Give();
    turns.Give();
    for (std::thread& t : players) t.join();

    EXPECT_LE(occupancy.most.load(), kSlots);
    EXPECT_EQ(steps, std::vector<int>(kPlayers, kSteps));
    ASSERT_EQ(othersWhenFirstDone.size(), size_t{kPlayers});
    // Without turns the first two would finish while the others had not begun; with them the
    // others are a round or two behind (a woken thread may start late on a loaded machine).
    for (int done : othersWhenFirstDone) EXPECT_GE(done, kSteps / 2);
}

TEST(SimTurnsTest, APassWithNobodyWaitingKeepsTheSlot) {
    SimTurns turns(1);
    turns.Take();
    turns.Pass();  // would block for good if it gave the only slot away to nobody
    EXPECT_EQ(turns.Waiting(), 0);
    std::atomic<bool> second{false};
    std::thread other([&] {
        turns.Take();
        second = true;
        turns.Give();
    });
    while (turns.Waiting() < 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(second.load());
    turns.Give();
    other.join();
    EXPECT_TRUE(second.load());
}

TEST(SimTurnsTest, ThePoolRunsEveryJobOnceWithAtMostItsThreadsAtATime) {
    struct Case {
        int threads, jobs;
    };
    for (const Case c : {Case{1, 3}, Case{3, 7}, Case{4, 2}, Case{2, 40}}) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads, " << c.jobs << " jobs");
        Occupancy occupancy;
        std::vector<std::atomic<int>> runs(static_cast<size_t>(c.jobs));
        SimWorkerPool(c.threads).Run(c.jobs, [&](int job, SimTurns& turns) {
            for (int step = 0; step < 5; ++step) {
                occupancy.Enter();
                std::this_thread::yield();
                occupancy.Leave();
                turns.Pass();
            }
            ++runs[static_cast<size_t>(job)];
        });
        EXPECT_LE(occupancy.most.load(), c.threads);
        for (const std::atomic<int>& r : runs) EXPECT_EQ(r.load(), 1);
    }
}

}  // namespace
}  // namespace zt::test
