#include "platform/engine/Ref.hpp"

namespace zt {

Tracked::Tracked() {
    if (slots_.empty()) slots_.push_back(Slot{});  // index 0 means "unset"
    if (!free_.empty()) {
        index_ = free_.back();
        free_.pop_back();
    } else {
        index_ = static_cast<uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    }
    slots_[index_].target = this;
    generation_ = slots_[index_].generation;
}

Tracked::~Tracked() {
    Slot& s = slots_[index_];
    s.target = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;  // 0 means "unset" in a Ref
    free_.push_back(index_);
}

}  // namespace zt
