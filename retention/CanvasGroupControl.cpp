/*
 * Toggles a canvas group's alpha, raycast blocking and interactability on each call.
 */
#include "retention/CanvasGroupControl.hpp"

namespace zt {

void CanvasGroupControl::ChangeState() {
    CanvasGroup* g = panel.Get();
    if (!g) return;
    // Uses blocksRaycasts before it flips: a blocking panel goes to alpha 0.
    g->alpha = g->blocksRaycasts ? 0.0f : 1.0f;
    g->blocksRaycasts = !g->blocksRaycasts;
    g->interactable = !g->interactable;
}

}  // namespace zt
