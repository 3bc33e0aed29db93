#pragma once
// What the hub reads of the remote parameters. The remote configuration, a feature above
// the run loop, implements it, so the hub can hold it without knowing that feature.
#include <cstdint>

#include "platform/engine/Component.hpp"

namespace zt {

// Displayed levels from which the challenge kinds open (1 or less: from the start).
struct ChallengeUnlockLevels {
    int32_t sprint = 1;   // the rival races, and the challenge button itself
    int32_t timed = 1;
    int32_t durable = 1;  // the long runs
    int32_t hurdle = 1;
};

class RemoteParameters : public Component {
public:
    // The daily-reward window variant in force (0 until parameters arrive).
    virtual int32_t DailyVariant() const = 0;
    // The starting cat the parameters chose, 0 or 1 (0 until parameters arrive).
    virtual int32_t StartingCat() const { return 0; }
    // From the unlock row in force, read afresh on every call: a later fetch applies at once.
    virtual ChallengeUnlockLevels ChallengeUnlocks() const { return {}; }
};

}  // namespace zt
