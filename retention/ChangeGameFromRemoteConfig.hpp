#pragma once
// The start-of-game decisions of the remote parameters: which cat and which room
// background a new player starts with. Both close once play has moved past its start (see
// CharacterDecisionOpen, BackgroundDecisionOpen), so a late value never takes away a grant
// or a player's choice.
#include "platform/engine/Component.hpp"

namespace zt {

class ChangeGameFromRemoteConfig : public Component {
    ZT_COMPONENT(ChangeGameFromRemoteConfig)
public:
    // background: 1-based background number (remote default background + 1).
    void CheckAfterFetch(int background);

    // The starting cat may still be decided: no decision stored, still at the first
    // level, and the second cat not granted (owning both means a grant or a choice).
    bool CharacterDecisionOpen() const;
    // The starting background may still be decided: no decision stored, still at the
    // first level, background 0 still shown and no other background owned.
    bool BackgroundDecisionOpen() const;
};

}  // namespace zt
