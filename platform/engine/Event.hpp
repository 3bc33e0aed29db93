#pragma once
// A publish/subscribe channel. Subscribers run by ascending priority, ties in the order they
// subscribed. Subscribing returns a token; the subscription ends when the token is reset or
// destroyed. Both are safe while a publish is running: a subscriber removed during a publish
// is not called after its removal, one added during a publish is first called by the next one.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zt {

template <typename... Args>
class Event {
    struct Entry {
        uint64_t id;
        int priority;
        std::function<void(const Args&...)> fn;
        bool live;
    };
    struct State {
        std::vector<Entry> entries;  // sorted by priority, then by subscription
        std::vector<Entry> added;    // subscribed while publishing
        int publishing = 0;
        bool removedAny = false;
        uint64_t nextId = 1;

        void Insert(Entry e) {
            auto at = entries.begin();
            while (at != entries.end() && at->priority <= e.priority) ++at;
            entries.insert(at, std::move(e));
        }
        void Remove(uint64_t id) {
            for (auto* list : {&entries, &added})
                for (Entry& e : *list)
                    if (e.id == id) e.live = false;
            removedAny = true;
            if (publishing == 0) Settle();
        }
        // Only between publishes: the running subscriber's function must stay alive.
        void Settle() {
            if (removedAny) {
                std::erase_if(entries, [](const Entry& e) { return !e.live; });
                removedAny = false;
            }
            std::vector<Entry> pending;
            pending.swap(added);
            for (Entry& e : pending)
                if (e.live) Insert(std::move(e));
        }
    };

public:
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& o) noexcept : state_(std::move(o.state_)), id_(std::exchange(o.id_, 0)) {}
        Subscription& operator=(Subscription&& o) noexcept {
            if (this != &o) {
                Reset();
                state_ = std::move(o.state_);
                id_ = std::exchange(o.id_, 0);
            }
            return *this;
        }
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { Reset(); }

        // Ends the subscription; harmless when already ended or when the event is gone.
        void Reset() {
            if (auto s = state_.lock()) s->Remove(id_);
            state_.reset();
            id_ = 0;
        }
        bool Active() const { return id_ != 0 && !state_.expired(); }

    private:
        friend class Event;
        Subscription(std::weak_ptr<State> s, uint64_t id) : state_(std::move(s)), id_(id) {}
        std::weak_ptr<State> state_;
        uint64_t id_ = 0;
    };

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(std::function<void(const Args&...)> fn, int priority = 0) {
        Entry e{state_->nextId++, priority, std::move(fn), true};
        const uint64_t id = e.id;
        if (state_->publishing > 0)
            state_->added.push_back(std::move(e));
        else
            state_->Insert(std::move(e));
        return Subscription(state_, id);
    }

    void Publish(const Args&... args) {
        // Kept alive here: a subscriber may remove the object that owns this event.
        std::shared_ptr<State> s = state_;
        ++s->publishing;
        // Indices, not iterators: entries only change between publishes.
        for (size_t i = 0; i < s->entries.size(); ++i)
            if (s->entries[i].live) s->entries[i].fn(args...);
        if (--s->publishing == 0) s->Settle();
    }

    size_t SubscriberCount() const {
        size_t n = 0;
        for (auto* list : {&state_->entries, &state_->added})
            for (const Entry& e : *list) n += e.live ? 1 : 0;
        return n;
    }

private:
    std::shared_ptr<State> state_;
};

}  // namespace zt
