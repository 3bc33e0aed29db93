#pragma once
// Draws shapes given in a view's own design space (e.g. 240 x 200 for the cat) onto the
// object's rectangle, so every view can be authored at one size and placed at any size.
// Colours are faded by the object's alpha on the way out.
#include <vector>

#include "platform/engine/DrawList.hpp"

namespace zt {

class VectorPen {
public:
    enum class Fit {
        Stretch,       // design space fills the rect on both axes
        Center,        // uniform scale, centred
        BottomCenter,  // uniform scale, centred across, standing on the rect's bottom edge
    };

    VectorPen(DrawList& out, const RectF& rect, float designW, float designH, float alpha, Fit fit);

    // False when the rect has no area or everything is faded out: callers draw nothing.
    bool Visible() const { return visible_; }

    Vec2 P(float x, float y) const { return {ox_ + x * sx_, oy_ + y * sy_}; }
    Vec2 P(Vec2 p) const { return P(p.x, p.y); }
    float Len(float v) const { return v * (sx_ + sy_) * 0.5f; }

    void Rect(float x, float y, float w, float h, Color c, float radius = 0);
    void Ellipse(float cx, float cy, float rx, float ry, Color c);
    void Circle(float cx, float cy, float r, Color c) { Ellipse(cx, cy, r, r, c); }
    void Polygon(const std::vector<Vec2>& designPts, Color c);
    void Line(Vec2 a, Vec2 b, float width, Color c);
    // A thick segment with round ends, as one convex quad and two circles.
    void Capsule(Vec2 a, Vec2 b, float width, Color c);
    // Circle outline as a band of quads (the list has no stroked shapes).
    void Ring(float cx, float cy, float r, float width, Color c, int segments = 32);

    Color Fade(Color c) const { return c.WithAlpha(alpha_); }

    static Color Mix(Color a, Color b, float t);
    static Color WithA(Color c, uint8_t a) { return Color(c.r, c.g, c.b, a); }

private:
    DrawList& out_;
    float ox_ = 0, oy_ = 0, sx_ = 1, sy_ = 1;
    float alpha_ = 1;
    bool visible_ = false;
};

}  // namespace zt
