#pragma once
// Timed sequences as C++20 coroutines. A component starts one with StartRoutine and keeps
// the handle if it may need to stop it. Inside:
//   co_await WaitSeconds(s)        game time
//   co_await WaitRealtime(s)       unscaled time
//   co_await NextFrame()
//   co_await WaitUntil(pred)       until pred() holds, checked once a frame with the routines
//   co_await Other()               runs another Routine to its end
//   T v = co_await Ask()           a RoutineOf<T> runs to its end and hands back its co_return value
//   int i = co_await WaitAny(a, b) the routines/waits run side by side; the first to end wins
//                                  (its index), the others are stopped
//   co_await WaitAll(a, b)         side by side until every one has ended
// A nested routine, or the members of WaitAny/WaitAll, belong to the awaiting routine's frame:
// stopping it stops them.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace zt {

enum class WaitKind { None, GameSeconds, RealSeconds, Frame, Child, Until, Group };

class Routine;
struct RoutineGroup;

// What every routine's promise holds for the scheduler.
struct RoutinePromiseBase {
    WaitKind wait = WaitKind::None;
    float waitSeconds = 0;                 // requested; the scheduler turns it into its wake-up time
    std::function<bool()> until;           // WaitUntil
    RoutineGroup* group = nullptr;         // WaitAny / WaitAll
    RoutinePromiseBase* child = nullptr;   // a nested routine being awaited
    RoutinePromiseBase* parent = nullptr;
    std::coroutine_handle<> self;
    bool done = false;

    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
        done = true;
        return {};
    }
    void unhandled_exception() { std::terminate(); }
};

namespace detail {
// Hands `child` to the awaiting routine; the awaiter keeps owning the child's frame.
template <typename P>
void AwaitChild(std::coroutine_handle<P> parent, RoutinePromiseBase& child) noexcept {
    static_assert(std::is_base_of_v<RoutinePromiseBase, P>, "only routines await routines");
    parent.promise().wait = WaitKind::Child;
    parent.promise().child = &child;
    child.parent = &parent.promise();
}
template <typename P>
RoutinePromiseBase& Promise(std::coroutine_handle<P> h) {
    static_assert(std::is_base_of_v<RoutinePromiseBase, P>, "only routines await engine waits");
    return h.promise();
}
}  // namespace detail

class Routine {
public:
    struct promise_type : RoutinePromiseBase {
        Routine get_return_object() {
            auto h = std::coroutine_handle<promise_type>::from_promise(*this);
            self = h;
            return Routine(h);
        }
        void return_void() {}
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
    RoutinePromiseBase* Promise() const { return h_ ? &h_.promise() : nullptr; }

    // Awaiting a routine runs it as a child until it ends.
    bool await_ready() const noexcept { return !h_; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> parent) noexcept {
        detail::AwaitChild(parent, h_.promise());
    }
    void await_resume() noexcept {}

private:
    Handle h_;
};

// A routine that ends with `co_return value;`; awaiting it gives the value.
template <typename T>
class RoutineOf {
public:
    struct promise_type : RoutinePromiseBase {
        std::optional<T> value;
        RoutineOf get_return_object() {
            auto h = std::coroutine_handle<promise_type>::from_promise(*this);
            self = h;
            return RoutineOf(h);
        }
        void return_value(T v) { value = std::move(v); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    explicit RoutineOf(Handle h) : h_(h) {}
    RoutineOf(RoutineOf&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
    RoutineOf& operator=(RoutineOf&&) = delete;
    RoutineOf(const RoutineOf&) = delete;
    ~RoutineOf() {
        if (h_) h_.destroy();
    }

    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> parent) noexcept {
        detail::AwaitChild(parent, h_.promise());
    }
    T await_resume() { return std::move(*h_.promise().value); }

private:
    Handle h_;
};

struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}  // clang 14 has no parenthesised aggregate init
    float seconds;
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) const noexcept {
        detail::Promise(h).wait = WaitKind::GameSeconds;
        detail::Promise(h).waitSeconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct WaitRealtime {
    explicit WaitRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) const noexcept {
        detail::Promise(h).wait = WaitKind::RealSeconds;
        detail::Promise(h).waitSeconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    NextFrame() = default;
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) const noexcept {
        detail::Promise(h).wait = WaitKind::Frame;
    }
    void await_resume() const noexcept {}
};

// Goes on at once when the predicate already holds.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate || predicate(); }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::Promise(h).wait = WaitKind::Until;
        detail::Promise(h).until = predicate;
    }
    void await_resume() const noexcept {}
};

// The members of a WaitAny / WaitAll and what the scheduler reports back.
struct RoutineGroup {
    std::vector<Routine> members;
    bool all = false;
    int first = -1;  // index of the first member that ended
};

namespace detail {
inline Routine AsRoutine(Routine r) { return r; }
template <typename T>
Routine AsRoutine(RoutineOf<T> r) {
    (void)co_await std::move(r);
}
template <typename W>
    requires(!std::is_same_v<std::decay_t<W>, Routine>)
Routine AsRoutine(W w) {
    co_await w;
}
}  // namespace detail

// The two group waits: the members run side by side as children of the awaiting routine.
class GroupWait {
public:
    bool await_ready() const noexcept { return group_.members.empty(); }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
        detail::Promise(h).wait = WaitKind::Group;
        detail::Promise(h).group = &group_;
    }

protected:
    template <typename... W>
    GroupWait(bool all, W&&... waits) {
        group_.all = all;
        (group_.members.push_back(detail::AsRoutine(std::forward<W>(waits))), ...);
    }
    RoutineGroup group_;
};

class WaitAny : public GroupWait {
public:
    template <typename... W>
    explicit WaitAny(W&&... waits) : GroupWait(false, std::forward<W>(waits)...) {}
    int await_resume() const noexcept { return group_.first; }
};

class WaitAll : public GroupWait {
public:
    template <typename... W>
    explicit WaitAll(W&&... waits) : GroupWait(true, std::forward<W>(waits)...) {}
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
