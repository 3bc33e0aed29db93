#include "content/TreadmillView.hpp"

#include <algorithm>
#include <cmath>

#include "content/VectorPen.hpp"
#include "core/SafeMath.hpp"
#include "platform/engine/Engine.hpp"

namespace zt {

namespace {

constexpr float kTau = 6.28318531f;
constexpr float kBeltLeft = 30, kBeltRight = 450, kBeltTop = 126, kBeltH = 26;
// Three-spoke hubs repeat every third of a turn; with this radius a third of a turn is one
// slat spacing, so wrapping the offset never makes the hubs jump.
constexpr float kRollerR = TreadmillView::kSlatSpacing * 3 / kTau;

const Color kSlat(84, 88, 102);

}  // namespace

void TreadmillView::Update() {
    const float dt = engine().time().deltaTime;
    const RectF r = gameObject().WorldRect();
    // The offset lives in design px so the belt moves beltSpeed * pixelsPerMeter canvas px/s
    // at any drawn size.
    const float scale = r.w > 0 ? r.w / kDesignW : 1.0f;
    const float step = beltSpeed * pixelsPerMeter * dt / scale;
    if (!std::isfinite(step)) return;
    offset_ = WrapFmod(offset_ + step, kSlatSpacing);
    if (offset_ < 0) offset_ += kSlatSpacing;
    if (!(offset_ < kSlatSpacing)) offset_ = 0;  // -tiny + spacing can round up to spacing
}

void TreadmillView::Draw(DrawList& out, const RectF& rect, float alpha) {
    VectorPen pen(out, rect, kDesignW, kDesignH, alpha, VectorPen::Fit::Stretch);
    if (!pen.Visible()) return;
    // The machine is two pictures with the moving belt between them: the frame and belt loop
    // behind, the skirt, console and rail in front.
    const Color tint = pen.Fade(Color());
    out.Art(rect, "treadmill/back", tint);

    // Slats on the top run, moving left.
    const float slatW = 12, slatL = kBeltLeft + 4, slatR = kBeltRight - 4;
    for (float x = slatL - offset_; x < slatR; x += kSlatSpacing) {
        const float x0 = std::max(x, slatL), x1 = std::min(x + slatW, slatR);
        if (x1 > x0) pen.Rect(x0, kBeltTop + 2, x1 - x0, 8, kSlat, 2);
    }
    // The rollers turn with the belt: a third of a turn per slat.
    const float degrees = -offset_ / kRollerR * 360 / kTau;
    const float beltMid = kBeltTop + kBeltH * 0.5f;
    for (const float cx : {kBeltLeft, kBeltRight}) {
        const Vec2 corner = pen.P(cx - kRollerR, beltMid - kRollerR);
        const Vec2 far = pen.P(cx + kRollerR, beltMid + kRollerR);
        const RectF box{corner.x, corner.y, far.x - corner.x, far.y - corner.y};
        if (degrees == 0) out.Art(box, "treadmill/roller", tint);
        else out.Art(box, "treadmill/roller", tint, degrees, pen.P(cx, beltMid));
    }
    out.Art(rect, "treadmill/front", tint);
}

}  // namespace zt
