#include "content/TapHintView.hpp"

#include <cmath>
#include <cstdint>

#include "content/VectorPen.hpp"
#include "platform/engine/Engine.hpp"

namespace zt {

namespace {

constexpr float kTau = 6.28318531f;
const Color kOutline(70, 52, 60), kSkin(255, 255, 255), kCuff(92, 150, 230), kRing(255, 168, 64);

// The hand is drawn twice, grown and dark for the outline, then filled, so it reads on
// the light living room as well as the dark loft.
void Hand(VectorPen& pen, Vec2 tip, float grow, Color skin, Color cuff) {
    const float g = grow;
    auto rect = [&](float x, float y, float w, float h, float r, Color c) {
        pen.Rect(tip.x + x - g, tip.y + y - g, w + 2 * g, h + 2 * g, c, r + g);
    };
    pen.Capsule(tip + Vec2{-16, 74}, tip + Vec2{-30, 54}, 18 + 2 * g, skin);  // thumb
    rect(-11, 0, 22, 64, 11, skin);                                           // index finger
    rect(-16, 44, 62, 60, 18, skin);                                          // palm
    pen.Circle(tip.x + 20, tip.y + 50, 11 + g, skin);                         // folded fingers
    pen.Circle(tip.x + 32, tip.y + 54, 10 + g, skin);
    pen.Circle(tip.x + 41, tip.y + 60, 8 + g, skin);
    rect(-12, 100, 56, 18, 6, cuff);
}

}  // namespace

void TapHintView::Draw(DrawList& out, const RectF& rect, float alpha) {
    VectorPen pen(out, rect, kDesignW, kDesignH, alpha, VectorPen::Fit::Center);
    if (!pen.Visible()) return;
    const float t = static_cast<float>(std::fmod(engine().time().unscaledTime * pulsesPerSecond, 1.0));
    const Vec2 touch{70, 58};

    // Two rings half a pulse apart, growing and fading from the touch point.
    for (int k = 0; k < 2; ++k) {
        float f = t + 0.5f * static_cast<float>(k);
        if (f >= 1) f -= 1;
        const auto a = static_cast<uint8_t>(220 * (1 - f));
        pen.Ring(touch.x, touch.y, 12 + 40 * f, 2 + 4 * (1 - f), Color(kRing.r, kRing.g, kRing.b, a));
    }
    pen.Circle(touch.x, touch.y, 12, Color(255, 255, 255, 90));

    // The press: down fast, up slow.
    const float press = std::pow(0.5f + 0.5f * std::cos(t * kTau), 3.0f);
    const Vec2 tip = touch + Vec2{0, 4 + 10 * (1 - press)};
    Hand(pen, tip, 3, kOutline, kOutline);
    Hand(pen, tip, 0, kSkin, kCuff);
    pen.Rect(tip.x - 4, tip.y + 6, 8, 6, Color(236, 222, 226), 3);  // nail
}

}  // namespace zt
