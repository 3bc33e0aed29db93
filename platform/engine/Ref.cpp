#include "platform/engine/Ref.hpp"

namespace zt {
namespace {
struct Slot {
    Tracked* target = nullptr;
    uint32_t generation = 1;
};
struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used
    std::vector<uint32_t> free;
};
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

Tracked::Tracked() {
    Registry& r = Reg();
    if (!r.free.empty()) {
        index_ = r.free.back();
        r.free.pop_back();
    } else {
        index_ = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back(Slot{});
    }
    r.slots[index_].target = this;
    generation_ = r.slots[index_].generation;
}

Tracked::~Tracked() {
    Registry& r = Reg();
    Slot& s = r.slots[index_];
    s.target = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;  // 0 means "unset" in a Ref
    r.free.push_back(index_);
}

Tracked* Tracked::Lookup(uint32_t index, uint32_t generation) {
    Registry& r = Reg();
    if (index == 0 || index >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[index];
    return s.generation == generation ? s.target : nullptr;
}

}  // namespace zt
