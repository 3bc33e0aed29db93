#pragma once
// A skeleton placed in the scene: advances its tracks every frame by game time.
// SkeletonGraphic is the same skeleton drawn as part of the interface (a cat picture in a
// window); animation-state behaviours tell the two apart.
#include "platform/engine/Component.hpp"
#include "platform/skeleton/Skeleton.hpp"

namespace zt {

class SceneObject;

class SkeletonAnimation : public Component {
    ZT_COMPONENT(SkeletonAnimation)
public:
    Skeleton skeleton;
    void Update() override;
};

class SkeletonGraphic : public SkeletonAnimation {
    ZT_COMPONENT(SkeletonGraphic)
};

enum class SkeletonKind { World, Interface };

// The first skeleton of that kind on `from` or below it (depth first, active objects only), or null.
SkeletonAnimation* FindSkeletonInChildren(const SceneObject& from, SkeletonKind kind);

}  // namespace zt
