/*
 * Maps shapes given in design units onto a rect of the draw list. The constructor settles origin,
 * scale and visibility once; the shapes then convert points through P, lengths through Len and
 * colours through Fade, and draw nothing while the pen is invisible. Capsule and Ring are put
 * together from the other shapes and pass them design units, so nothing is scaled twice.
 */
#include "content/VectorPen.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zt {

namespace {
uint8_t MixChannel(uint8_t a, uint8_t b, float t) {
    const float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    // The cast drops the fraction: halfway from 0 to 255 is 127.5 and becomes 127.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
}
}  // namespace

VectorPen::VectorPen(DrawList& out, const RectF& rect, float designW, float designH, float alpha, Fit fit)
    : out_(out), alpha_(std::clamp(alpha, 0.0f, 1.0f)) {
    // The negated tests also reject NaN sizes, which a plain `<= 0` would let through to the
    // divisions.
    if (!(rect.w > 0) || !(rect.h > 0) || !(designW > 0) || !(designH > 0) || alpha_ <= 0.001f) return;
    visible_ = true;
    sx_ = rect.w / designW;
    sy_ = rect.h / designH;
    ox_ = rect.x;
    oy_ = rect.y;
    if (fit == Fit::Stretch) return;
    // The smaller scale fits the whole design in. A 160 by 200 design in a 160 by 300 rect keeps
    // scale 1 and starts 50 down with Center, or 100 down otherwise, resting on the bottom edge.
    const float s = std::min(sx_, sy_);
    ox_ = rect.x + (rect.w - designW * s) * 0.5f;
    oy_ = fit == Fit::Center ? rect.y + (rect.h - designH * s) * 0.5f : rect.y + rect.h - designH * s;
    sx_ = sy_ = s;
}

void VectorPen::Rect(float x, float y, float w, float h, Color c, float radius) {
    if (!visible_) return;
    const Vec2 p = P(x, y);
    const float rw = w * sx_, rh = h * sy_;
    // The radius is capped at half the shorter side, so an oversized one gives fully rounded ends.
    out_.Rect({p.x, p.y, rw, rh}, Fade(c), std::min(Len(radius), std::min(rw, rh) * 0.5f));
}

void VectorPen::Ellipse(float cx, float cy, float rx, float ry, Color c) {
    if (!visible_) return;
    const Vec2 p = P(cx - rx, cy - ry);
    out_.Ellipse({p.x, p.y, rx * 2 * sx_, ry * 2 * sy_}, Fade(c));
}

void VectorPen::Polygon(const std::vector<Vec2>& designPts, Color c) {
    if (!visible_ || designPts.size() < 3) return;
    std::vector<Vec2> pts;
    pts.reserve(designPts.size());
    for (Vec2 d : designPts) pts.push_back(P(d));
    out_.Polygon(std::move(pts), Fade(c));
}

void VectorPen::Line(Vec2 a, Vec2 b, float width, Color c) {
    if (!visible_) return;
    out_.Line(P(a), P(b), Len(width), Fade(c));
}

void VectorPen::Capsule(Vec2 a, Vec2 b, float width, Color c) {
    if (!visible_) return;
    const float r = width * 0.5f;
    const Vec2 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Coinciding ends have no direction and would divide by zero; the two circles alone then make
    // a dot.
    if (len > 0.001f) {
        // Half the width, at right angles to the line: from (0, 0) to (10, 0) with width 4, n is
        // (0, 2).
        const Vec2 n{-d.y / len * r, d.x / len * r};
        Polygon({a + n, b + n, b - n, a - n}, c);
    }
    Circle(a.x, a.y, r, c);
    Circle(b.x, b.y, r, c);
}

void VectorPen::Ring(float cx, float cy, float r, float width, Color c, int segments) {
    if (!visible_ || segments < 3 || !(width > 0)) return;
    // Quads that share their edges, so a see-through ring shows no darker seams.
    constexpr float kTau = 6.28318531f;
    // A width beyond twice the radius would turn the inner edge negative; at 0 the ring becomes a
    // filled disc.
    const float ri = std::max(0.0f, r - width * 0.5f), ro = r + width * 0.5f;
    for (int i = 0; i < segments; ++i) {
        const float a0 = kTau * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
        Polygon({Vec2{cx, cy} + d0 * ro, Vec2{cx, cy} + d1 * ro, Vec2{cx, cy} + d1 * ri, Vec2{cx, cy} + d0 * ri}, c);
    }
}

Color VectorPen::Mix(Color a, Color b, float t) {
    // Clamping lets NaN through, and casting that to a byte is undefined, so NaN counts as 0 and
    // yields `a`.
    t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
    return Color(MixChannel(a.r, b.r, t), MixChannel(a.g, b.g, t), MixChannel(a.b, b.b, t), MixChannel(a.a, b.a, t));
}

}  // namespace zt
