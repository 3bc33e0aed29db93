/*
 * Picks one of two clips by an animator flag on state entry, plays it, then writes an animator
 * float.
 */
#include "retention/BaseFMSEvent.hpp"

namespace zt {

void BaseFMSEvent::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    const std::string& clip = animator.GetBool("IsHaveCustom") ? animationClip2 : animationClip1;
    cached.Play(animator, SkeletonKind::World, clip, loop, "BaseFMSEvent");
    animator.SetFloat(floatName, valueSet);
}

}  // namespace zt
