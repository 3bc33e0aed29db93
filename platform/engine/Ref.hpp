#pragma once
// Weak references: an id plus a generation that reads as unset once the target is gone.
// Everything a reference may point at (scene objects, components) derives from Tracked.
// Each engine keeps its own slot table, so references of two engines never meet; a target
// joins its engine's table when it enters the scene (an object when made, a component when
// attached). Reading a reference after its engine is gone is a programming error.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zt {

class RefTable;

class Tracked {
public:
    Tracked() = default;
    virtual ~Tracked();
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    RefTable* TrackTable() const { return table_; }
    uint32_t TrackIndex() const { return index_; }
    uint32_t TrackGeneration() const { return generation_; }

private:
    friend class RefTable;
    RefTable* table_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

class RefTable {
public:
    RefTable() { slots_.push_back(Slot{}); }  // index 0 means "unset"
    RefTable(const RefTable&) = delete;
    RefTable& operator=(const RefTable&) = delete;

    void Track(Tracked& t);
    void Untrack(Tracked& t);
    size_t LiveCount() const { return slots_.size() - 1 - free_.size(); }

    // Hot: every weak reference read goes through here.
    Tracked* Lookup(uint32_t index, uint32_t generation) const {
        if (index == 0 || index >= slots_.size()) return nullptr;
        const Slot& s = slots_[index];
        return s.generation == generation ? s.target : nullptr;
    }

private:
    struct Slot {
        Tracked* target = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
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
        if (target && target->TrackTable()) {
            table_ = target->TrackTable();
            index_ = target->TrackIndex();
            generation_ = target->TrackGeneration();
        } else {
            Reset();
        }
    }
    T* Get() const {
        if (!table_) return nullptr;
        return static_cast<T*>(table_->Lookup(index_, generation_));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        table_ = nullptr;
        index_ = generation_ = 0;
    }

private:
    const RefTable* table_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace zt
