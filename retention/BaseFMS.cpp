/*
 * Passes state entry on to the StateSkeleton, ignoring state info and layer.
 */
#include "retention/BaseFMS.hpp"

namespace zt {

void BaseFMS::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    cached.Play(animator, SkeletonKind::World, animationClip, loop, "BaseFMS");
}

}  // namespace zt
