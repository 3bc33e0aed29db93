#pragma once
// Weak references: an id plus a generation that reads as unset once the target is gone.
// Everything a reference may point at (scene objects, components) derives from Tracked.
#include <cstdint>
#include <vector>

namespace zt {

class Tracked {
public:
    Tracked();
    virtual ~Tracked();
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    uint32_t TrackIndex() const { return index_; }
    uint32_t TrackGeneration() const { return generation_; }
    // Hot: every weak reference read goes through here.
    static Tracked* Lookup(uint32_t index, uint32_t generation) {
        if (index == 0 || index >= slots_.size()) return nullptr;
        const Slot& s = slots_[index];
        return s.generation == generation ? s.target : nullptr;
    }

private:
    struct Slot {
        Tracked* target = nullptr;
        uint32_t generation = 1;
    };
    // Constant-initialised (no guard on each read); slot 0 is never handed out.
    static inline std::vector<Slot> slots_;
    static inline std::vector<uint32_t> free_;

    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Set(target); }  // NOLINT: implicit on purpose, like a plain pointer field
    template <typename U>
    Ref(const Ref<U>& other) { Set(other.Get()); }

    void Set(T* target) {
        if (target) {
            index_ = target->TrackIndex();
            generation_ = target->TrackGeneration();
        } else {
            index_ = 0;
            generation_ = 0;
        }
    }
    T* Get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(Tracked::Lookup(index_, generation_));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { index_ = generation_ = 0; }

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace zt
