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
    // True while the race is on screen but not running (ready sign, result panels): taps and
    // the jump key do not reach the runner, and the walk-in leaves the tap area hidden.
    virtual bool HoldsTaps() const { return false; }
    // A first-clear gift won before the game closed and not paid yet: paid at the next start.
    virtual void PayUnpaidFirstGift() {}
};

}  // namespace zt
