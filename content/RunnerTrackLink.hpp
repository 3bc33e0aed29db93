#pragma once
// Keeps the cats' drawing over the runner: the runner's object stands at its race meters on
// the track (and at its spot on the machine in the room), and the cats are drawn where it
// stands, so the cat on the track is the room's own cat, outfit and all.
//
// On the track a rival's picture starts at its meters (its left edge), while the cat's is
// centred on the runner; so there the cats are drawn half a rival further on, and two cats at
// the same meters run side by side (both then cross the finish line before the race ends).
#include "platform/engine/Component.hpp"
#include "platform/engine/Ref.hpp"

namespace zt {

class PlayerController;

class RunnerTrackLink : public Component {
    ZT_COMPONENT(RunnerTrackLink)
public:
    Ref<PlayerController> player;
    Ref<SceneObject> track;  // the race's world; the shift applies while it shows
    float trackShift = 0;    // world pixels
    // Made after the runner, so it runs after the runner has moved in the same frame.
    void Update() override;
};

}  // namespace zt
