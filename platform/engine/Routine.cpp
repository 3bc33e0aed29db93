/*
 * Destroys the coroutine frame a Routine still holds when it is overwritten or goes away.
 */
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

}  // namespace zt
