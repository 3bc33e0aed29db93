#include "content/TreadmillView.hpp"

#include <algorithm>
#include <cmath>

#include "content/VectorPen.hpp"
#include "platform/engine/Engine.hpp"

namespace zt {

namespace {

constexpr float kTau = 6.28318531f;
constexpr float kBeltLeft = 30, kBeltRight = 450, kBeltTop = 126, kBeltH = 26;
// Three-spoke hubs repeat every third of a turn; with this radius a third of a turn is one
// slat spacing, so wrapping the offset never makes the hubs jump.
constexpr float kRollerR = TreadmillView::kSlatSpacing * 3 / kTau;

const Color kFrame(92, 102, 124), kFrameDark(62, 70, 88), kBelt(44, 46, 56), kSlat(84, 88, 102);
const Color kAccent(240, 128, 100), kSteel(196, 202, 214), kRubber(46, 48, 58);

void Roller(VectorPen& pen, float cx, float cy, float angle) {
    pen.Circle(cx, cy, kRollerR, kSteel);
    pen.Circle(cx, cy, kRollerR - 4, Color(150, 156, 170));
    for (int i = 0; i < 3; ++i) {
        const float a = angle + kTau * static_cast<float>(i) / 3;
        pen.Line({cx, cy}, {cx + std::cos(a) * (kRollerR - 5), cy + std::sin(a) * (kRollerR - 5)}, 3, kFrameDark);
    }
    pen.Circle(cx, cy, 3.5f, kFrameDark);
}

}  // namespace

void TreadmillView::Update() {
    const float dt = engine().time().deltaTime;
    const RectF r = gameObject().WorldRect();
    // The offset lives in design px so the belt moves beltSpeed * pixelsPerMeter canvas px/s
    // at any drawn size.
    const float scale = r.w > 0 ? r.w / kDesignW : 1.0f;
    const float step = beltSpeed * pixelsPerMeter * dt / scale;
    if (!std::isfinite(step)) return;
    offset_ = std::fmod(offset_ + step, kSlatSpacing);
    if (offset_ < 0) offset_ += kSlatSpacing;
    if (!(offset_ < kSlatSpacing)) offset_ = 0;  // -tiny + spacing can round up to spacing
}

void TreadmillView::Draw(DrawList& out, const RectF& rect, float alpha) {
    VectorPen pen(out, rect, kDesignW, kDesignH, alpha, VectorPen::Fit::Stretch);
    if (!pen.Visible()) return;

    pen.Ellipse(250, 208, 250, 10, Color(40, 30, 30, 50));
    // Feet.
    pen.Rect(22, 176, 44, 32, kFrameDark, 8);
    pen.Rect(414, 176, 56, 32, kFrameDark, 8);
    pen.Rect(16, 200, 56, 8, kRubber, 4);
    pen.Rect(408, 200, 68, 8, kRubber, 4);

    // Console post behind the deck, leaning forward to the console.
    pen.Polygon({{420, 160}, {446, 160}, {488, 44}, {466, 38}}, kFrame);
    pen.Line({438, 156}, {480, 44}, 3, Color(98, 106, 124));

    // Belt loop and its slats on the top run, moving left.
    const float beltMid = kBeltTop + kBeltH * 0.5f;
    pen.Rect(kBeltLeft - kRollerR, kBeltTop, kBeltRight - kBeltLeft + 2 * kRollerR, kBeltH, kBelt, kBeltH * 0.5f);
    const float slatW = 12, slatL = kBeltLeft + 4, slatR = kBeltRight - 4;
    for (float x = slatL - offset_; x < slatR; x += kSlatSpacing) {
        const float x0 = std::max(x, slatL), x1 = std::min(x + slatW, slatR);
        if (x1 > x0) pen.Rect(x0, kBeltTop + 2, x1 - x0, 8, kSlat, 2);
    }
    const float angle = -offset_ / kRollerR;
    Roller(pen, kBeltLeft, beltMid, angle);
    Roller(pen, kBeltRight, beltMid, angle);

    // Side skirt over the lower run, with an accent stripe.
    pen.Rect(kBeltLeft + 10, kBeltTop + 14, kBeltRight - kBeltLeft - 20, 40, kFrame, 12);
    pen.Rect(kBeltLeft + 22, kBeltTop + 15, kBeltRight - kBeltLeft - 44, 3, Color(150, 160, 182), 1.5f);
    pen.Rect(kBeltLeft + 26, kBeltTop + 28, kBeltRight - kBeltLeft - 52, 8, kAccent, 4);
    pen.Rect(kBeltLeft + 26, kBeltTop + 44, kBeltRight - kBeltLeft - 52, 3, kFrameDark, 1.5f);

    // Console with a small display showing a pulse line.
    pen.Rect(436, 10, 80, 46, kFrameDark, 12);
    pen.Rect(440, 12, 72, 40, Color(94, 102, 122), 10);
    pen.Rect(450, 19, 52, 22, Color(136, 226, 206), 5);
    const Vec2 pulse[] = {{454, 31}, {464, 31}, {468, 24}, {473, 37}, {478, 28}, {482, 31}, {498, 31}};
    for (int i = 0; i + 1 < 7; ++i) pen.Line(pulse[i], pulse[i + 1], 2, Color(40, 110, 100));
    pen.Circle(460, 47, 3, kAccent);
    pen.Circle(472, 47, 3, Color(130, 210, 130));

    // Handrail reaching back from the console, with a grip.
    pen.Capsule({452, 50}, {384, 58}, 9, kSteel);
    pen.Capsule({388, 58}, {414, 55}, 12, kRubber);
}

}  // namespace zt
