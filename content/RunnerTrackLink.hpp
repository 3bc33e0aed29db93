#pragma once
// Keeps the cats' drawing over the runner: the runner's object stands at its race meters on
// the track (and at its spot on the machine in the room), and the cats are drawn where it
// stands, so the cat on the track is the room's own cat, outfit and all.
#include "platform/engine/Component.hpp"
#include "platform/engine/Ref.hpp"

namespace zt {

class PlayerController;

class RunnerTrackLink : public Component {
    ZT_COMPONENT(RunnerTrackLink)
public:
    Ref<PlayerController> player;
    // Made after the runner, so it runs after the runner has moved in the same frame.
    void Update() override;
};

}  // namespace zt
