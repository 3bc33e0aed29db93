#pragma once
// The challenge race as the run loop sees it. The race lives in a module above the run loop;
// the game master hands it the runner's meters in race modes, the runner's walk-in shows and
// hides its start control, and the runner stands at its meters on the track.
#include "platform/engine/Component.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/engine/SceneObject.hpp"

namespace zt {

class ChallengeRace : public Component {
public:
    Ref<SceneObject> gameStartButton;  // hidden by the runner's walk-in, shown at its end
    float currentMeter = 0;            // meters the player has run in this race

    // The runner's speed of this frame, in meters per second.
    virtual void CountStepRun(float value) = 0;
    // The fivefold claim, paid by the rewarded-ad flow (reward index 4), then back to the room.
    virtual void ReceiveRewardAfterAds() = 0;
    virtual void CombackToRoom() = 0;
};

}  // namespace zt
