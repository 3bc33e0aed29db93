/*
 * Drives a scene skeleton by the engine's frame time and finds one within a branch of the scene.
 */
#include "platform/skeleton/SkeletonAnimation.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/SceneObject.hpp"

namespace zt {

void SkeletonAnimation::Update() { skeleton.Update(engine().time().deltaTime); }

// An inactive object hides its whole branch, and an object's own components come before its
// children. SkeletonGraphic derives from SkeletonAnimation, so the first cast accepts both and the
// second separates them.
SkeletonAnimation* FindSkeletonInChildren(const SceneObject& from, SkeletonKind kind) {
    if (!from.ActiveInHierarchy()) return nullptr;
    for (const auto& c : from.Components()) {
        auto* s = dynamic_cast<SkeletonAnimation*>(c.get());
        if (!s) continue;
        const bool onInterface = dynamic_cast<SkeletonGraphic*>(s) != nullptr;
        if (onInterface == (kind == SkeletonKind::Interface)) return s;
    }
    for (int i = 0; i < from.ChildCount(); ++i)
        if (SkeletonAnimation* s = FindSkeletonInChildren(*from.Child(i), kind)) return s;
    return nullptr;
}

}  // namespace zt
