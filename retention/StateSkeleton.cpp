/*
 * Starts a clip on the skeleton found below an animator, keeping the lookup between calls and
 * dropping it when a different animator asks.
 */
#include "retention/StateSkeleton.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneObject.hpp"

namespace zt {

bool StateSkeleton::Play(Animator& animator, SkeletonKind kind, const std::string& clip, bool loop, const char* who) {
    if (foundFor_.Get() != &animator) {
        foundFor_ = &animator;
        skeletonAnimation = nullptr;
        reported_ = false;
    }
    // A failed search is not remembered: the next call searches again, and only the log line is
    // held back after the first miss.
    if (!skeletonAnimation) {
        SkeletonAnimation* found = FindSkeletonInChildren(animator.gameObject(), kind);
        skeletonAnimation = found;
        skeletonAnimationState = found ? &found->skeleton.State() : nullptr;
    }
    SkeletonAnimation* skel = skeletonAnimation.Get();
    if (!skel) {
        skeletonAnimationState = nullptr;
        if (!reported_) {
            reported_ = true;
            animator.engine().log().Error(std::string(who) + " on " + animator.gameObject().Path() + ": no " +
                                          (kind == SkeletonKind::World ? "world" : "interface") +
                                          " skeleton to play " + clip + " on");
        }
        return false;
    }
    trackEntry = skeletonAnimationState->SetAnimation(0, clip, loop);
    // A null entry is tolerated and the call still succeeds, so true only means a skeleton was
    // found.
    if (trackEntry) trackEntry->timeScale = 1;
    return true;
}

}  // namespace zt
