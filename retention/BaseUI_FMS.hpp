#pragma once
// On entering its state, plays `animationClip` on track 0 of the first interface skeleton (a cat picture in a window) under the animator.
#include <string>

#include "retention/StateSkeleton.hpp"

namespace zt {

class BaseUI_FMS : public StateBehaviour {
public:
    std::string animationClip;
    bool loop = true;
    StateSkeleton cached;

    void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
};

}  // namespace zt
