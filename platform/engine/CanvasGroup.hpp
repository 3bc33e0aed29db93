#pragma once
#include "platform/engine/Component.hpp"

namespace zt {

// Fades a subtree and can make it ignore presses.
class CanvasGroup : public Component {
    ZT_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace zt
