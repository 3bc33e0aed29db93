/*
 * Slides the arrow back and forth along its pointing direction, leaving the rect's size alone.
 */
#include "content/TutorialPointerView.hpp"

#include <cmath>

#include "platform/engine/Engine.hpp"

namespace zt {

void TutorialPointerView::Draw(DrawList& out, const RectF& rect, float alpha) {
    constexpr double kTau = 6.283185307179586;
    // Reduced to one cycle in double, so a long running time loses no smoothness when narrowed to
    // float.
    const double phase = std::fmod(engine().time().unscaledTime * static_cast<double>(bobsPerSecond), 1.0);
    // Runs from -bob to 0: with bob 14, phase 0 gives -14 and phase 0.5 gives 0, so the arrow
    // never passes its authored place.
    const float d = bob * static_cast<float>(0.5 - 0.5 * std::cos(phase * kTau)) - bob;
    // Straight down turned clockwise by the angle.
    const float a = angle * static_cast<float>(kTau / 360.0);
    RectF box = rect;
    box.x += -std::sin(a) * d;
    box.y += std::cos(a) * d;
    const Vec2 pivot{box.x + box.w / 2, box.y + box.h / 2};
    out.Art(box, "icons/pointer", Color(255, 255, 255).WithAlpha(alpha), angle, pivot);
}

}  // namespace zt
