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

void DiamondFlying::Start() { StartRoutine(Fly()); }

Routine DiamondFlying::Fly() {
    SceneObject& self = gameObject();
    Random& rng = engine().random();
    // Positions are the icon's centre in canvas units; moving the centre moves the rect.
    auto moveToward = [&self](Vec2 to, float fraction) {
        const Vec2 at = CentreOf(self);
        const Vec2 step = (to - at) * fraction;
        self.SetPosition(self.Position() + step);
    };
    const Vec2 start = CentreOf(self);
    const float u = rng.Range(-1.0f, 1.0f), v = rng.Range(-1.0f, 1.0f);
    const Vec2 scatter = start + Vec2{50 * u, 50 * v};
    float t = rng.Range(0.65f, 1.0f);
    while (t > 0) {
        const float dt = engine().time().deltaTime;
        t -= dt;
        moveToward(scatter, std::clamp(dt * 5, 0.0f, 1.0f));
        co_await NextFrame();
    }
    for (;;) {
        DiamondReceive* burst = control.Get();
        SceneObject* target = burst ? burst->target.Get() : nullptr;
        if (!target) co_return;  // nothing to fly to: it vanishes with its burst
        const Vec2 goal = CentreOf(*target);
        moveToward(goal, std::clamp(engine().time().deltaTime * 6, 0.0f, 1.0f));
        co_await NextFrame();
        const Vec2 d = CentreOf(self) - goal;
        if (std::sqrt(d.x * d.x + d.y * d.y) < 10) {
            self.Destroy();
            co_return;
        }
    }
}

}  // namespace zt
