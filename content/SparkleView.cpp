/*
 * Adds up scaled frame time in Update and turns it into the spread, size and fade of a ring of
 * dots.
 */
#include "content/SparkleView.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.hpp"

namespace zt {

void SparkleView::Update() { t_ += engine().time().deltaTime; }

void SparkleView::Draw(DrawList& out, const RectF& rect, float alpha) {
    // Past its duration the burst draws nothing until OnEnable resets t_; the second test also
    // keeps the division below from a zero duration.
    if (t_ >= duration || duration <= 0) return;
    const float k = std::clamp(t_ / duration, 0.0f, 1.0f);
    const Vec2 c{rect.x + rect.w / 2, rect.y + rect.h / 2};
    const float reach = std::min(rect.w, rect.h) / 2;
    const float fade = alpha * (1.0f - k);
    for (int i = 0; i < rays; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(std::max(rays, 1));
        // Odd rays stay at three quarters: with reach 100 and k 0.5, even rays sit at 60 and odd
        // ones at 45.
        const float r = reach * (0.2f + 0.8f * k) * (i % 2 ? 0.75f : 1.0f);
        const Vec2 p{c.x + std::cos(a) * r, c.y + std::sin(a) * r};
        out.Circle(p, 6.0f + 6.0f * (1.0f - k), color.WithAlpha(fade));
    }
}

}  // namespace zt
