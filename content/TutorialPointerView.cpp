#include "content/TutorialPointerView.hpp"

#include <cmath>

#include "platform/engine/Engine.hpp"

namespace zt {

void TutorialPointerView::Draw(DrawList& out, const RectF& rect, float alpha) {
    constexpr double kTau = 6.283185307179586;
    const double phase = std::fmod(engine().time().unscaledTime * static_cast<double>(bobsPerSecond), 1.0);
    const float dy = bob * static_cast<float>(0.5 - 0.5 * std::cos(phase * kTau));
    RectF box = rect;
    box.y += dy - bob;
    out.Art(box, "icons/pointer", Color(255, 255, 255).WithAlpha(alpha));
}

}  // namespace zt
