#include "platform/engine/Routine.hpp"

namespace zt {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

void Routine::await_suspend(Handle parent) noexcept {
    // The child is owned by the parent frame from here on; the scheduler starts it.
    parent.promise().wait = WaitKind::Child;
    parent.promise().child = h_;
    h_.promise().parent = parent;
    h_ = nullptr;
}

}  // namespace zt
