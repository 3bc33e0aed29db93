#include "app/tools/sim/SimTurns.hpp"

#include <algorithm>

namespace zt::sim {

SimTurns::SimTurns(int slots) : free_(std::max(1, slots)) {}

void SimTurns::WaitLocked(std::unique_lock<std::mutex>& lock) {
    // Each waiter has its own signal: a handed-over slot wakes one thread, not all of them.
    Waiter self;
    waiting_.push_back(&self);
    self.woken.wait(lock, [&self] { return self.go; });
}

void SimTurns::HandOverLocked() {
    if (waiting_.empty()) {
        ++free_;
        return;
    }
    Waiter* next = waiting_.front();
    waiting_.pop_front();
    next->go = true;
    next->woken.notify_one();
}

void SimTurns::Take() {
    std::unique_lock lock(mutex_);
    // Someone already waiting goes first, so a newcomer never jumps the queue.
    if (free_ > 0 && waiting_.empty()) {
        --free_;
        return;
    }
    WaitLocked(lock);
}

void SimTurns::Give() {
    std::lock_guard lock(mutex_);
    HandOverLocked();
}

void SimTurns::Pass() {
    std::unique_lock lock(mutex_);
    if (waiting_.empty()) return;  // nobody to let in: keep running
    HandOverLocked();
    WaitLocked(lock);
}

int SimTurns::Waiting() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(waiting_.size());
}

}  // namespace zt::sim
