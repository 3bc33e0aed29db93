#pragma once
// Moves the treadmill belt at the runner's speed.
#include "platform/engine/Component.hpp"

namespace zt {

class PlayerController;
class TreadmillView;

class TreadmillLink : public Component {
    ZT_COMPONENT(TreadmillLink)
public:
    Ref<PlayerController> player;
    Ref<TreadmillView> treadmill;
    void Update() override;
};

}  // namespace zt
