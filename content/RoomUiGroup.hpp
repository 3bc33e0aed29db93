#pragma once
// The room's own controls (lap counter, window bar, boosts, settings button, open windows)
// as one object the scene switch can hide: the canvas also holds what the race needs (tap
// area, top bar, race interface), so hiding the canvas would hide those too. Hiding this
// object fades the canvas's other children out and makes them ignore presses; showing it
// gives them back their own looks. Their objects stay active, so their timers and routines
// go on as before.
#include <string>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/Ref.hpp"

namespace zt {

class CanvasGroup;

class RoomUiGroup : public Component {
    ZT_COMPONENT(RoomUiGroup)
public:
    // Children of the canvas that stay with the race (matched by name).
    std::vector<std::string> shared;

    void OnEnable() override;
    void OnDisable() override;
    bool Hidden() const { return !held_.empty(); }

private:
    struct Held {
        Ref<CanvasGroup> group;
        float alpha;
        bool interactable, blocksRaycasts;
    };
    std::vector<Held> held_;
};

}  // namespace zt
