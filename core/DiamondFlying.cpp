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

const Vec2* FlightFrame::FindGoal() const {
    if (!target) return nullptr;
    goal_ = CentreOf(*target);
    goalKnown_ = true;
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

bool FlightFrame::SetChain(const SceneObject& iconsParent) {
    parent = nullptr;
    single = false;
    size_t depth = 0, nx = 0, ny = 0;  // counted here, stored once
    const SceneObject* chain = &iconsParent;
    for (; chain && depth < offsetsX.size(); chain = chain->Parent(), ++depth) {
        const Vec2 p = chain->Position();
        if (p.x != 0) offsetsX[nx++] = p.x;
        if (p.y != 0) offsetsY[ny++] = p.y;
    }
    countX = nx;
    countY = ny;
    if (chain) return false;
    parent = &iconsParent;
    single = countX <= 1 && countY <= 1;
    offset = {countX ? offsetsX[0] : -0.0f, countY ? offsetsY[0] : -0.0f};
    return true;
}

// Inline in Step: the common case is one addition an axis.
inline Vec2 DiamondFlying::Centre(const FlightFrame& frame) const {
    const SceneObject& self = gameObject();
    if (frame.single && self.Parent() == frame.parent)
        return {self.rect.x + frame.offset.x + self.rect.w / 2, self.rect.y + frame.offset.y + self.rect.h / 2};
    return CentreOnLongChain(frame);
}

Vec2 DiamondFlying::CentreOnLongChain(const FlightFrame& frame) const {
    const SceneObject& self = gameObject();
    if (self.Parent() != frame.parent || !frame.parent) return CentreOf(self);
    float x = self.rect.x, y = self.rect.y;
    for (size_t i = 0; i < frame.countX; ++i) x += frame.offsetsX[i];
    for (size_t i = 0; i < frame.countY; ++i) y += frame.offsetsY[i];
    return {x + self.rect.w / 2, y + self.rect.h / 2};
}

// Positions are the icon's centre in canvas units; moving the centre moves the rect.
void DiamondFlying::MoveToward(Vec2 from, Vec2 to, float fraction) {
    SceneObject& self = gameObject();
    const Vec2 step = (to - from) * fraction;
    self.SetPosition(self.Position() + step);
}

bool DiamondFlying::Land() {
    // Gone as if removed, but kept hidden under its burst to fly again.
    gameObject().SetActive(false);
    engine().Forget(gameObject());
    phase_ = Phase::Done;
    return false;
}

// Inlined into the burst's pass below: the call an icon a frame cost about a tenth of a flight.
[[gnu::always_inline]] inline bool DiamondFlying::Step(const FlightFrame& frame) {
    const float dt = frame.dt;
    if (phase_ == Phase::Done) return false;
    if (phase_ == Phase::Waiting) return true;  // not started yet
    if (!gameObject().ActiveInHierarchy() || gameObject().IsDestroyed()) {
        // Switched off or removed: its flight ends for good, as its routine's did.
        phase_ = Phase::Done;
        return false;
    }
    // Nothing moves the icon between here and its move: one centre serves both.
    const Vec2 centre = Centre(frame);
    if (phase_ == Phase::Spreading) {
        if (spreadLeft_ > 0) {
            spreadLeft_ -= dt;
            MoveToward(centre, scatter_, frame.spreadFraction);
            return true;
        }
        phase_ = Phase::Converging;  // and the first move toward the counter is this frame
    }
    if (movedToGoal_) {
        const Vec2 d = centre - lastGoal_;
        if (std::sqrt(d.x * d.x + d.y * d.y) < 10) return Land();
    }
    const Vec2* goal = frame.Goal();
    if (!goal) {  // nothing to fly to: it stays and vanishes with its burst
        phase_ = Phase::Done;
        return false;
    }
    lastGoal_ = *goal;
    MoveToward(centre, lastGoal_, frame.convergeFraction);
    movedToGoal_ = true;
    return true;
}

void DiamondFlying::StepAll(std::vector<Ref<DiamondFlying>>& flying, const FlightFrame& frame) {
    // A step changes no burst's list, so the pass keeps its own count.
    const size_t n = flying.size();
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        DiamondFlying* icon = flying[i].Get();
        if (!icon || !icon->Step(frame)) continue;
        if (kept != i) flying[kept] = flying[i];
        ++kept;
    }
    flying.resize(kept);
}

}  // namespace zt
