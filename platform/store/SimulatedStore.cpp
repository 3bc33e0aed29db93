/*
 * Plays out purchases without a real shop, one at a time: a preset outcome settles one
 * immediately, otherwise the asker is consulted and Answer settles it later. Results go through
 * the poster if there is one, else straight to the callback.
 */
#include "platform/store/SimulatedStore.hpp"

#include <utility>

namespace zt {

SimulatedStore::SimulatedStore(Poster postToMainThread) : post_(std::move(postToMainThread)) {}

void SimulatedStore::Finish(Done done, bool granted) {
    if (!done) return;
    if (post_)
        post_([d = std::move(done), granted] { d(granted); });
    else
        done(granted);
}

void SimulatedStore::Purchase(const std::string& product, Done done) {
    if (pending_) {
        Finish(std::move(done), false);
        return;
    }
    const Next next = next_;
    // A preset outcome serves one purchase, then the choice returns to the player.
    next_ = Next::Player;
    switch (next) {
        case Next::Confirm: Finish(std::move(done), true); return;
        case Next::Cancel:
        case Next::Fail: Finish(std::move(done), false); return;
        case Next::Player: break;
    }
    pending_ = std::move(done);
    pendingProduct_ = product;
    if (!asker_ || !asker_(product)) {
        Done d = std::move(pending_);
        pending_ = nullptr;
        pendingProduct_.clear();
        Finish(std::move(d), false);
    }
}

void SimulatedStore::Answer(bool confirmed) {
    if (!pending_) return;
    // The pending state is cleared before Finish, so a callback run directly can start another
    // purchase.
    Done d = std::move(pending_);
    pending_ = nullptr;
    pendingProduct_.clear();
    Finish(std::move(d), confirmed);
}

}  // namespace zt
