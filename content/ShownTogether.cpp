/*
 * Passes one shown flag to both lists, skipping null references; faded groups change only alpha
 * and raycast blocking.
 */
#include "content/ShownTogether.hpp"

namespace zt {

void ShownTogether::Apply(bool shown) {
    for (const Ref<SceneObject>& m : members)
        if (SceneObject* o = m.Get()) o->SetActive(shown);
    for (const Ref<CanvasGroup>& f : faded) {
        CanvasGroup* g = f.Get();
        if (!g) continue;
        g->alpha = shown ? 1.0f : 0.0f;
        g->blocksRaycasts = shown;
    }
}

}  // namespace zt
