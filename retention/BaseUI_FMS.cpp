/*
 * Passes state entry on to the StateSkeleton, asking for an interface skeleton.
 */
#include "retention/BaseUI_FMS.hpp"

namespace zt {

void BaseUI_FMS::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    cached.Play(animator, SkeletonKind::Interface, animationClip, loop, "BaseUI_FMS");
}

}  // namespace zt
