#pragma once
// What the animation-state behaviours share: the skeleton they play on, found under the
// animator that enters their state and kept for that animator (a behaviour entered by
// another animator looks again), and the entry they started last.
#include <memory>
#include <string>

#include "platform/engine/Animator.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"

namespace zt {

struct StateSkeleton {
    Ref<SkeletonAnimation> skeletonAnimation;
    AnimationState* skeletonAnimationState = nullptr;  // valid while skeletonAnimation is set
    std::shared_ptr<TrackEntry> trackEntry;

    // Replaces track 0 of the animator's skeleton with `clip` at normal speed. False, and a
    // log line naming `who` once per animator, when the animator has no such skeleton.
    bool Play(Animator& animator, SkeletonKind kind, const std::string& clip, bool loop, const char* who);

private:
    Ref<Animator> foundFor_;
    bool reported_ = false;
};

}  // namespace zt
