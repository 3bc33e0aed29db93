#pragma once
// One flying reward icon: spreads out around its burst for 0.65 to 1 second, then
// converges on the burst's counter icon and removes itself once there.
#include "platform/engine/Component.hpp"

namespace zt {

class DiamondReceive;

class DiamondFlying : public Component {
    ZT_COMPONENT(DiamondFlying)
public:
    Ref<DiamondReceive> control;

    void Start() override;

private:
    Routine Fly();
};

}  // namespace zt
