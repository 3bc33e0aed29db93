#pragma once
// One flying reward icon: spreads out around its burst for 0.65 to 1 second, then
// converges on the burst's counter icon and is gone once there (hidden, with a new identity,
// so that its burst can show it again). It has no routine of its own: its burst moves all of
// its icons in one pass each frame, and a shown-again icon starts afresh in Start.
#include <array>

#include "platform/engine/Component.hpp"

namespace zt {

class DiamondReceive;

// What a burst works out once a frame for all of its icons.
struct FlightFrame {
    float dt = 0;
    const SceneObject* target = nullptr;  // the counter icon; null when there is none
    // The target's centre, worked out at the first icon that asks (spreading ones do not).
    const Vec2* Goal() const;
    // The icons' parent and the offsets of its chain, parent first: an icon's place on the
    // canvas is summed in the order SceneObject::WorldRect sums it, without walking the chain.
    const SceneObject* parent = nullptr;
    std::array<Vec2, 8> offsets{};
    size_t depth = 0;

private:
    mutable bool goalKnown_ = false;
    mutable Vec2 goal_;
};

class DiamondFlying : public Component {
    ZT_COMPONENT(DiamondFlying)
public:
    Ref<DiamondReceive> control;

    // Shown (again): it waits for its Start, whatever its last flight left behind.
    void OnEnable() override;
    // Draws where it spreads to and for how long; its first move is in its burst's pass.
    void Start() override;

    // One frame of flight. False once the icon is done: arrived (and gone), stranded
    // without a goal, or switched off.
    bool Step(const FlightFrame& frame);

private:
    enum class Phase : unsigned char { Waiting, Spreading, Converging, Done };
    Vec2 Centre(const FlightFrame& frame) const;
    void MoveToward(const FlightFrame& frame, Vec2 to, float fraction);

    Phase phase_ = Phase::Waiting;
    Vec2 scatter_;
    float spreadLeft_ = 0;
    Vec2 lastGoal_;  // the goal of the previous move, which the arrival is measured against
    bool movedToGoal_ = false;
};

}  // namespace zt
