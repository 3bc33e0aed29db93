#pragma once
// One flying reward icon: spreads out around its burst for 0.65 to 1 second, then
// converges on the burst's counter icon and removes itself once there. It has no routine
// of its own: its burst moves all of its icons in one pass each frame.
#include "platform/engine/Component.hpp"

namespace zt {

class DiamondReceive;

class DiamondFlying : public Component {
    ZT_COMPONENT(DiamondFlying)
public:
    Ref<DiamondReceive> control;

    // Draws where it spreads to and for how long; its first move is in its burst's pass.
    void Start() override;

    // One frame of flight. `goal` is the centre of the counter icon, null when there is none.
    // False once the icon is done: arrived (and removed), stranded without a goal, or switched off.
    bool Step(float dt, const Vec2* goal);

private:
    enum class Phase : unsigned char { Waiting, Spreading, Converging, Done };
    void MoveToward(Vec2 to, float fraction);

    Phase phase_ = Phase::Waiting;
    Vec2 scatter_;
    float spreadLeft_ = 0;
    Vec2 lastGoal_;  // the goal of the previous move, which the arrival is measured against
    bool movedToGoal_ = false;
};

}  // namespace zt
