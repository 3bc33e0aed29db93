#pragma once
// Timed sequences as C++20 coroutines. A component starts one with StartRoutine and keeps
// the handle if it may need to stop it. Inside: co_await WaitSeconds(s) (game time),
// WaitRealtime(s) (unscaled time), NextFrame(), or another Routine (runs it to its end).
#include <coroutine>
#include <cstdint>
#include <exception>

namespace zt {

enum class WaitKind { None, GameSeconds, RealSeconds, Frame, Child };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        float waitSeconds = 0;  // requested; the scheduler turns it into its wake-up time
        std::coroutine_handle<promise_type> child;  // a nested routine being awaited
        std::coroutine_handle<promise_type> parent;
        bool done = false;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

    // Awaiting a routine runs it as a child until it ends.
    bool await_ready() const noexcept { return !h_; }
    void await_suspend(Handle parent) noexcept;
    void await_resume() noexcept {}

private:
    Handle h_;
};

struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}  // clang 14 has no parenthesised aggregate init
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::GameSeconds;
        h.promise().waitSeconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct WaitRealtime {
    explicit WaitRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::RealSeconds;
        h.promise().waitSeconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::Frame; }
    void await_resume() const noexcept {}
};

// Kept by the starter; stopping through it ends the sequence. Once the sequence has ended,
// IsRunning answers false for it.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace zt
