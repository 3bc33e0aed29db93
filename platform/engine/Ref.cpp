/*
 * Gives tracked objects a slot in the table and retires it when they go, so that old references
 * stop resolving.
 */
#include "platform/engine/Ref.hpp"

namespace zt {

Tracked::~Tracked() {
    if (table_) table_->Untrack(*this);
}

void RefTable::Track(Tracked& t) {
    if (t.table_) return;
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    }
    slots_[index].target = &t;
    t.table_ = this;
    t.index_ = index;
    t.generation_ = slots_[index].generation;
}

void RefTable::Untrack(Tracked& t) {
    if (t.table_ != this) return;
    Slot& s = slots_[t.index_];
    s.target = nullptr;
    // A reference taken at generation 1 fails Lookup once the slot is at 2, even after another
    // target reuses the index.
    ++s.generation;
    if (s.generation == 0) s.generation = 1;  // a wrapped generation must not match an old reference
    free_.push_back(t.index_);
    t.table_ = nullptr;
}

}  // namespace zt
