#pragma once
// Flat list of 2D primitives in canvas pixels (720 x 1280, origin top-left, y down).
// The scene fills it; a backend (SDL window, offscreen surface) draws it in order.
#include <cstdint>
#include <string>
#include <vector>

namespace zt {

struct Color {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color() = default;
    constexpr Color(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    Color WithAlpha(float alpha) const;
    bool operator==(const Color&) const = default;
};

struct Vec2 {
    float x = 0, y = 0;
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vec2&) const = default;
};

struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

enum class TextAlign { Left, Center, Right };

struct DrawCmd {
    enum class Kind { Rect, Ellipse, Polygon, Line, Text, Art } kind = Kind::Rect;
    Color color;
    RectF rect;             // Rect, Ellipse (bounding box), Text (box), Art (box)
    float radius = 0;       // Rect: corner radius
    float width = 1;        // Line: thickness
    std::vector<Vec2> points;  // Polygon (convex or fan from first point), Line (2 points)
    std::string text;       // Text, UTF-8; Art: the picture's name (content/art/NAME.svg)
    float fontSize = 24;
    TextAlign align = TextAlign::Center;
    bool bold = false;
    bool outline = false;  // Text: drawn with a dark rim
    float angle = 0;       // Art: degrees, clockwise on screen, about `pivot`
    Vec2 pivot;            // Art: the canvas point it turns about
    // Art: the box is this many times the size the picture is rasterised for (a camera's
    // zoom), so a zoom reuses the picture made at the base view instead of making new ones.
    float rasterScale = 1;
};

class DrawList {
public:
    void Clear() { cmds_.clear(); }
    void Rect(RectF r, Color c, float radius = 0);
    void Ellipse(RectF box, Color c);
    void Circle(Vec2 center, float radius, Color c);
    void Polygon(std::vector<Vec2> pts, Color c);
    void Line(Vec2 a, Vec2 b, float width, Color c);
    void Text(RectF box, std::string text, float size, Color c, TextAlign align = TextAlign::Center, bool bold = false,
              bool outline = false);
    // A picture from the art folder, fitted into the box and centred; `tint` multiplies it
    // (white keeps its colours, a lower alpha fades it).
    void Art(RectF box, std::string name, Color tint = Color());
    // The same, turned `angleDegrees` clockwise about the canvas point `pivot`.
    void Art(RectF box, std::string name, Color tint, float angleDegrees, Vec2 pivot);
    const std::vector<DrawCmd>& Commands() const { return cmds_; }
    size_t Size() const { return cmds_.size(); }
    // Maps the commands from `first` on: a point p goes to (p - from) * scale + to, and every
    // length (sizes, radii, widths, font sizes) is multiplied by scale.
    void Transform(size_t first, Vec2 from, float scale, Vec2 to);

private:
    std::vector<DrawCmd> cmds_;
};

}  // namespace zt
