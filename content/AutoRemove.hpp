#pragma once
// Removes its object a fixed time after it appears: warnings and pop-ups go by themselves.
#include "platform/engine/Component.hpp"

namespace zt {

class AutoRemove : public Component {
    ZT_COMPONENT(AutoRemove)
public:
    float seconds = 1.5f;
    void Start() override;

private:
    Routine Later();
};

}  // namespace zt
