/*
 * Each frame turns elapsed time into a share k of the duration: at k 0.25 and rise 60, the label
 * is 15 higher with alpha 0.75.
 */
#include "content/PopLabel.hpp"

#include <algorithm>

#include "platform/engine/CanvasGroup.hpp"
#include "platform/engine/Engine.hpp"

namespace zt {

void PopLabel::OnEnable() {
    // Kept from the first showing only, since later ones may start from a raised position.
    if (!hasBase_) {
        baseY_ = gameObject().rect.y;
        hasBase_ = true;
    }
    t_ = 0;
    gameObject().rect.y = baseY_;
    group_ = gameObject().GetComponent<CanvasGroup>();
}

void PopLabel::Update() {
    t_ += engine().time().deltaTime;
    const float k = std::min(1.0f, t_ / duration);
    gameObject().rect.y = baseY_ - rise * k;
    if (CanvasGroup* g = group_.Get()) g->alpha = 1.0f - k;
}

}  // namespace zt
