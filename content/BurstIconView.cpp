/*
 * Paints a coin, star or gem from layered vector shapes, chosen by `kind`. Draw sets up a pen over
 * a 100 by 100 design square centred in the rect, and the helpers work in those units, back to
 * front, ending with a translucent white highlight.
 */
#include "content/BurstIconView.hpp"

#include <cmath>
#include <vector>

#include "content/VectorPen.hpp"

namespace zt {

namespace {

constexpr float kPi = 3.14159265f;

void Coin(VectorPen& pen) {
    pen.Circle(50, 52, 46, Color(196, 130, 34));
    pen.Circle(50, 48, 46, Color(246, 190, 60));
    pen.Circle(50, 48, 35, Color(232, 168, 46));
    pen.Circle(50, 50, 33, Color(252, 210, 92));
    // Embossed paw print.
    const Color paw(226, 158, 44);
    pen.Ellipse(50, 58, 12, 10, paw);
    pen.Circle(35, 44, 5.5f, paw);
    pen.Circle(44, 36, 5.5f, paw);
    pen.Circle(56, 36, 5.5f, paw);
    pen.Circle(65, 44, 5.5f, paw);
    pen.Ellipse(32, 24, 10, 5, Color(255, 255, 255, 150));
}

// Five-point star as a fan from its centre (the list draws polygons as fans from point 0).
std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner) {
    std::vector<Vec2> pts{c};
    // Steps of 36 degrees start at -90, which is straight up because y grows downward; even steps
    // use the outer radius, odd ones the inner. Step 10 repeats step 0 to close the fan. With
    // centre (50, 56) and outer radius 50, the first tip is (50, 6).
    for (int i = 0; i <= 10; ++i) {
        const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
        const float r = i % 2 == 0 ? outer : inner;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return pts;
}

void Star(VectorPen& pen) {
    // The dark star is slightly larger and 3 units lower, so it shows as a rim that is thickest
    // underneath.
    pen.Polygon(StarPoints({50, 56}, 50, 24), Color(104, 62, 188));
    pen.Polygon(StarPoints({50, 53}, 47, 22), Color(156, 110, 240));
    pen.Polygon(StarPoints({50, 55}, 26, 12), Color(200, 170, 255));
    pen.Ellipse(40, 36, 5, 8, Color(255, 255, 255, 160));
}

void Gem(VectorPen& pen) {
    // Neighbouring facets reuse these corners, so moving one point keeps their shared edges
    // joined.
    const Vec2 l{4, 34}, tl{26, 8}, tr{74, 8}, r{96, 34}, bottom{50, 94};
    const Vec2 m1{36, 34}, m2{64, 34};
    pen.Polygon({l, tl, m1}, Color(150, 226, 250));
    pen.Polygon({tl, tr, m2, m1}, Color(200, 244, 255));
    pen.Polygon({tr, r, m2}, Color(120, 206, 242));
    pen.Polygon({l, m1, bottom}, Color(70, 176, 230));
    pen.Polygon({m1, m2, bottom}, Color(110, 206, 246));
    pen.Polygon({m2, r, bottom}, Color(44, 140, 204));
    pen.Polygon({{29, 12}, {40, 12}, {33, 30}}, Color(255, 255, 255, 170));
}

}  // namespace

void BurstIconView::Draw(DrawList& out, const RectF& rect, float alpha) {
    VectorPen pen(out, rect, kDesignSize, kDesignSize, alpha, VectorPen::Fit::Center);
    if (!pen.Visible()) return;
    if (kind == "gold")
        Coin(pen);
    else if (kind == "exp")
        Star(pen);
    else if (kind == "diamond")
        Gem(pen);
}

}  // namespace zt
