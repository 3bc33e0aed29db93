#pragma once
// The timer reward window: shows the next boost of the ladder, counts the saved wait down in
// real time and lets the player claim once it reaches zero. Each claim sets the next wait.
#include <vector>

#include "platform/engine/Button.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Routine.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/engine/Text.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class TimerRewardPanel : public Component {
    ZT_COMPONENT(TimerRewardPanel)
public:
    static constexpr int kSteps = 10;

    Ref<Text> timerText;
    Ref<Button> claimButton;  // child 0 the ready look, child 1 the waiting look
    std::vector<Ref<SceneObject>> listRewardVisual;  // one picture per step

    void Start() override;

    void CheckCurrentReward();
    void ChangeClaimStatus(bool isClaimable);
    Routine RewardTimerCounting();
    void ReceiveReward();

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, timerText);
        ZT_FIELD(b, claimButton);
        ZT_FIELD(b, listRewardVisual);
        ZT_OP(b, CheckCurrentReward);
        ZT_OP(b, ChangeClaimStatus);
        ZT_OP(b, ReceiveReward);
    }

private:
    bool claimable_ = false;
};

}  // namespace zt
