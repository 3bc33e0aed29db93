/*
 * Hides and restores the canvas's other children through their CanvasGroup: OnDisable saves each
 * group's settings in held_ and blanks it, OnEnable writes them back and clears held_.
 */
#include "content/RoomUiGroup.hpp"

#include <algorithm>

#include "platform/engine/CanvasGroup.hpp"
#include "platform/engine/SceneObject.hpp"

namespace zt {

void RoomUiGroup::OnDisable() {
    SceneObject* canvas = gameObject().Parent();
    // A filled held_ means the siblings are already hidden; saving again would record alpha 0 as
    // their own look.
    if (!canvas || !held_.empty()) return;
    for (int i = 0; i < canvas->ChildCount(); ++i) {
        SceneObject* o = canvas->Child(i);
        if (o == &gameObject() || o->IsDestroyed()) continue;
        if (std::find(shared.begin(), shared.end(), o->name) != shared.end()) continue;
        CanvasGroup* g = o->GetComponent<CanvasGroup>();
        if (!g) g = o->AddComponent<CanvasGroup>();
        held_.push_back({g, g->alpha, g->interactable, g->blocksRaycasts});
        g->alpha = 0;
        g->interactable = false;
        g->blocksRaycasts = false;
    }
}

void RoomUiGroup::OnEnable() {
    for (const Held& h : held_) {
        // A group that no longer resolves is skipped.
        if (CanvasGroup* g = h.group.Get()) {
            g->alpha = h.alpha;
            g->interactable = h.interactable;
            g->blocksRaycasts = h.blocksRaycasts;
        }
    }
    held_.clear();
}

}  // namespace zt
