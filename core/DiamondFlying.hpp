#pragma once
// One flying reward icon: spreads out around its burst for 0.65 to 1 second, then
// converges on the burst's counter icon and is gone once there (hidden, with a new identity,
// so that its burst can show it again). It has no routine of its own: its burst moves all of
// its icons in one pass each frame, and a shown-again icon starts afresh in Start.
#include <array>
#include <vector>

#include "platform/engine/Component.hpp"

namespace zt {

class DiamondReceive;

// What a burst works out once a frame for all of its icons.
struct FlightFrame {
    float dt = 0;
    float spreadFraction = 0, convergeFraction = 0;  // of the way to go, covered this frame
    const SceneObject* target = nullptr;  // the counter icon; null when there is none
    // The target's centre, worked out at the first icon that asks (spreading ones do not).
    const Vec2* Goal() const { return goalKnown_ ? &goal_ : FindGoal(); }
    // The icons' parent and the offsets of its chain, parent first, each axis on its own: an
    // icon's place on the canvas is summed in the order SceneObject::WorldRect sums it, without
    // walking the chain. Zero offsets (the canvas and the roots at the origin) are left out, as
    // adding zero changes no sum.
    const SceneObject* parent = nullptr;
    std::array<float, 8> offsetsX, offsetsY;  // the first countX / countY are set
    size_t countX = 0, countY = 0;
    // With at most one offset an axis, the sum is one addition (of -0 when there is none,
    // which leaves every float as it is).
    bool single = false;
    Vec2 offset;
    // Takes the chain from the icons' parent up; false when it is too deep to sum here (each
    // icon then walks its own chain).
    bool SetChain(const SceneObject& iconsParent);

private:
    const Vec2* FindGoal() const;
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

    // One frame of flight for each icon of a burst, in order; those done leave the list.
    static void StepAll(std::vector<Ref<DiamondFlying>>& flying, const FlightFrame& frame);

private:
    // One frame of flight. False once the icon is done: arrived (and gone), stranded
    // without a goal, or switched off.
    bool Step(const FlightFrame& frame);
    enum class Phase : unsigned char { Waiting, Spreading, Converging, Done };
    Vec2 Centre(const FlightFrame& frame) const;
    Vec2 CentreOnLongChain(const FlightFrame& frame) const;  // Centre's rarer cases
    // Moves the icon whose centre is `from` a fraction of the way to `to`.
    void MoveToward(Vec2 from, Vec2 to, float fraction);
    bool Land();  // arrived: hidden and forgotten; always false

    Phase phase_ = Phase::Waiting;
    Vec2 scatter_;
    float spreadLeft_ = 0;
    Vec2 lastGoal_;  // the goal of the previous move, which the arrival is measured against
    bool movedToGoal_ = false;
};

}  // namespace zt
