#pragma once
#include "platform/engine/Component.hpp"

namespace zt {

// Offsets its first child (the content) vertically; content taller than the view scrolls.
class ScrollView : public Component {
    ZT_COMPONENT(ScrollView)
public:
    float scroll = 0;  // pixels from the top
    void ScrollBy(float dy);
    void Update() override;
};

}  // namespace zt
