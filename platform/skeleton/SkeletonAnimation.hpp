#pragma once
// A skeleton placed in the scene: advances its track every frame by game time.
#include "platform/engine/Component.hpp"
#include "platform/skeleton/Skeleton.hpp"

namespace zt {

class SkeletonAnimation : public Component {
    ZT_COMPONENT(SkeletonAnimation)
public:
    Skeleton skeleton;
    void Update() override;
};

}  // namespace zt
