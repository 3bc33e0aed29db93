#pragma once
// The desktop build's store: no real payment exists, so every purchase is a question to the
// player ("simulated purchase, no money is charged") answered with Confirm or Cancel. The game
// shows the question through the asker; the answer comes back through the poster, on the main
// thread, like every other service's completion. The driver can settle the next answer.
#include <functional>
#include <string>

namespace zt {

class SimulatedStore {
public:
    using Poster = std::function<void(std::function<void()>)>;
    using Done = std::function<void(bool granted)>;
    using Asker = std::function<bool(const std::string& product)>;

    // How the next purchase ends: the player answers, or it is settled in advance (once).
    enum class Next { Player, Confirm, Cancel, Fail };

    explicit SimulatedStore(Poster postToMainThread);

    // Shows the question; answers false when it cannot be shown (the purchase then fails).
    void SetAsker(Asker asker) { asker_ = std::move(asker); }
    void SetNext(Next next) { next_ = next; }
    Next NextOutcome() const { return next_; }

    // One purchase at a time: a second request while one waits fails at once.
    void Purchase(const std::string& product, Done done);
    bool Waiting() const { return static_cast<bool>(pending_); }
    const std::string& WaitingProduct() const { return pendingProduct_; }
    // The player's answer to the waiting question; nothing happens when none waits.
    void Answer(bool confirmed);

private:
    void Finish(Done done, bool granted);

    Poster post_;
    Asker asker_;
    Next next_ = Next::Player;
    Done pending_;
    std::string pendingProduct_;
};

}  // namespace zt
