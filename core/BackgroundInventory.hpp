#pragma once
// What a rewarded ad for a background asks of the inventory window: refresh its backgrounds
// once the ad has unlocked one. The window lives above the ads, so they find it through this.
#include "platform/engine/Component.hpp"

namespace zt {

class BackgroundInventory : public Component {
    ZT_SCENE_WIDE(BackgroundInventory)
public:
    virtual void CheckBackground() = 0;
};

}  // namespace zt
