#pragma once
// Appear animation of a reward label: each activation floats it up and fades it out.
#include "platform/engine/CanvasGroup.hpp"
#include "platform/engine/Component.hpp"

namespace zt {

class PopLabel : public Component {
    ZT_COMPONENT(PopLabel)
public:
    float duration = 1.0f;
    float rise = 60.0f;
    void OnEnable() override;
    void Update() override;

private:
    float t_ = 0;
    float baseY_ = 0;
    bool hasBase_ = false;
    Ref<CanvasGroup> group_;  // found when shown, not every frame
};

}  // namespace zt
