#pragma once
// On entering its state, plays the custom-outfit clip (`animationClip2`) when the animator's
// "IsHaveCustom" is on, else `animationClip1`, on track 0 of the world skeleton under the
// animator; then sets the animator's float `floatName` to `valueSet` either way.
#include <string>

#include "retention/StateSkeleton.hpp"

namespace zt {

class BaseFMSEvent : public StateBehaviour {
public:
    std::string animationClip1;
    std::string animationClip2;
    bool loop = true;
    std::string floatName;
    float valueSet = 0;
    StateSkeleton cached;

    void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
};

}  // namespace zt
