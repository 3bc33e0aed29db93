#pragma once
// Lets at most `slots` players run at once while more of them are alive, each passing its slot
// to the longest-waiting one when asked. Players that take turns in short shares of the run all
// finish together, so no core idles at the end while the last few finish alone.
#include <condition_variable>
#include <deque>
#include <mutex>

namespace zt::sim {

class SimTurns {
public:
    explicit SimTurns(int slots);

    // Blocks until the calling player holds a slot.
    void Take();
    // Gives the slot up for good: to the longest waiting player, or back to the free ones.
    void Give();
    // Hands the slot to the longest waiting player, if any, and waits for another turn.
    void Pass();
    // Players blocked in Take or Pass.
    int Waiting();

private:
    struct Waiter {
        std::condition_variable woken;
        bool go = false;
    };
    void HandOverLocked();  // the caller's slot goes to the first waiter or to the free ones
    void WaitLocked(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    int free_;
    std::deque<Waiter*> waiting_;
};

}  // namespace zt::sim
