#pragma once
// On entering its state, plays `animationClip` on track 0 of the first world skeleton under the animator.
#include <string>

#include "retention/StateSkeleton.hpp"

namespace zt {

class BaseFMS : public StateBehaviour {
public:
    std::string animationClip;
    bool loop = true;
    StateSkeleton cached;

    void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
};

}  // namespace zt
