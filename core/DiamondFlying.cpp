#include "core/DiamondFlying.hpp"

#include <algorithm>
#include <cmath>

#include "core/DiamondReceive.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/SceneObject.hpp"

namespace zt {
namespace {
Vec2 CentreOf(const SceneObject& o) {
    const RectF r = o.WorldRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}
}  // namespace

const Vec2* FlightFrame::Goal() const {
    if (!target) return nullptr;
    if (!goalKnown_) {
        goal_ = CentreOf(*target);
        goalKnown_ = true;
    }
    return &goal_;
}

void DiamondFlying::OnEnable() { phase_ = Phase::Waiting; }

void DiamondFlying::Start() {
    // The draws stay here, at the icon's start, so the game's random sequence is what it was.
    Random& rng = engine().random();
    const Vec2 start = CentreOf(gameObject());
    const float u = rng.Range(-1.0f, 1.0f), v = rng.Range(-1.0f, 1.0f);
    scatter_ = start + Vec2{50 * u, 50 * v};
    spreadLeft_ = rng.Range(0.65f, 1.0f);
    movedToGoal_ = false;
    phase_ = Phase::Spreading;
}

Vec2 DiamondFlying::Centre(const FlightFrame& frame) const {
    const SceneObject& self = gameObject();
    if (self.Parent() != frame.parent || !frame.parent) return CentreOf(self);
    RectF r = self.rect;
    for (size_t i = 0; i < frame.depth; ++i) {
        r.x += frame.offsets[i].x;
        r.y += frame.offsets[i].y;
    }
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// Positions are the icon's centre in canvas units; moving the centre moves the rect.
void DiamondFlying::MoveToward(const FlightFrame& frame, Vec2 to, float fraction) {
    SceneObject& self = gameObject();
    const Vec2 step = (to - Centre(frame)) * fraction;
    self.SetPosition(self.Position() + step);
}

bool DiamondFlying::Step(const FlightFrame& frame) {
    const float dt = frame.dt;
    if (phase_ == Phase::Done) return false;
    if (phase_ == Phase::Waiting) return true;  // not started yet
    if (!gameObject().ActiveInHierarchy() || gameObject().IsDestroyed()) {
        // Switched off or removed: its flight ends for good, as its routine's did.
        phase_ = Phase::Done;
        return false;
    }
    if (phase_ == Phase::Spreading) {
        if (spreadLeft_ > 0) {
            spreadLeft_ -= dt;
            MoveToward(frame, scatter_, std::clamp(dt * 5, 0.0f, 1.0f));
            return true;
        }
        phase_ = Phase::Converging;  // and the first move toward the counter is this frame
    }
    if (movedToGoal_) {
        const Vec2 d = Centre(frame) - lastGoal_;
        if (std::sqrt(d.x * d.x + d.y * d.y) < 10) {
            // Gone as if removed, but kept hidden under its burst to fly again.
            gameObject().SetActive(false);
            engine().Forget(gameObject());
            phase_ = Phase::Done;
            return false;
        }
    }
    const Vec2* goal = frame.Goal();
    if (!goal) {  // nothing to fly to: it stays and vanishes with its burst
        phase_ = Phase::Done;
        return false;
    }
    lastGoal_ = *goal;
    MoveToward(frame, lastGoal_, std::clamp(dt * 6, 0.0f, 1.0f));
    movedToGoal_ = true;
    return true;
}

}  // namespace zt
