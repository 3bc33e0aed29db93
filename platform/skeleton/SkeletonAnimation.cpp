#include "platform/skeleton/SkeletonAnimation.hpp"

#include "platform/engine/Engine.hpp"

namespace zt {

void SkeletonAnimation::Update() { skeleton.Update(engine().time().deltaTime); }

}  // namespace zt
