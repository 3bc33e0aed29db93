/*
 * Turns each drawing call into one command at the end of a single list, so call order is paint
 * order. Fields a shape doesn't set keep their defaults. Transform later rewrites the tail of that
 * list in place: the caller notes Size() before drawing a group and passes it as `first`, as
 * Engine::BuildDrawList does for world-space objects.
 */
#include "platform/engine/DrawList.hpp"

#include <algorithm>
#include <utility>

namespace zt {
namespace {
constexpr float kCanvasW = 720, kCanvasH = 1280;
}  // namespace

Color Color::WithAlpha(float alpha) const {
    // NaN (a fade gone wrong) reads as fully transparent; the conversion never leaves 0..255.
    const float f = alpha >= 0.0f ? std::min(alpha, 1.0f) : 0.0f;
    // Scales the alpha already there and drops the fraction: 0.5 of 255 gives 127.
    return Color(r, g, b, static_cast<uint8_t>(f * static_cast<float>(a)));
}

void DrawList::Rect(RectF r, Color c, float radius) {
    DrawCmd d;
    d.kind = DrawCmd::Kind::Rect;
    d.rect = r;
    d.color = c;
    d.radius = radius;
    cmds_.push_back(std::move(d));
}

void DrawList::Ellipse(RectF box, Color c) {
    DrawCmd d;
    d.kind = DrawCmd::Kind::Ellipse;
    d.rect = box;
    d.color = c;
    cmds_.push_back(std::move(d));
}

void DrawList::Circle(Vec2 center, float radius, Color c) {
    Ellipse({center.x - radius, center.y - radius, radius * 2, radius * 2}, c);
}

void DrawList::Polygon(std::vector<Vec2> pts, Color c) {
    DrawCmd d;
    d.kind = DrawCmd::Kind::Polygon;
    d.points = std::move(pts);
    d.color = c;
    cmds_.push_back(std::move(d));
}

void DrawList::Line(Vec2 a, Vec2 b, float width, Color c) {
    DrawCmd d;
    d.kind = DrawCmd::Kind::Line;
    d.points = {a, b};
    d.width = width;
    d.color = c;
    cmds_.push_back(std::move(d));
}

void DrawList::Text(RectF box, std::string text, float size, Color c, TextAlign align, bool bold,
                    bool outline) {
    DrawCmd d;
    d.kind = DrawCmd::Kind::Text;
    d.rect = box;
    d.text = std::move(text);
    d.fontSize = size;
    d.color = c;
    d.align = align;
    d.bold = bold;
    d.outline = outline;
    cmds_.push_back(std::move(d));
}

void DrawList::Art(RectF box, std::string name, Color tint) {
    DrawCmd d;
    d.kind = DrawCmd::Kind::Art;
    d.rect = box;
    d.text = std::move(name);
    d.color = tint;
    cmds_.push_back(std::move(d));
}

void DrawList::Art(RectF box, std::string name, Color tint, float angleDegrees, Vec2 pivot) {
    Art(box, std::move(name), tint);
    // back() is the command the call above has just added, so nothing may be added in between.
    cmds_.back().angle = angleDegrees;
    cmds_.back().pivot = pivot;
}

void DrawList::Transform(size_t first, Vec2 from, float scale, Vec2 to) {
    // With nothing to move or scale, the commands stay as they are, uncut by the canvas clipping
    // below too.
    if (scale == 1.0f && from == to) return;
    // With from and to both (360, 640) and scale 2, x = 400 goes to 440.
    auto map = [&](Vec2 p) { return (p - from) * scale + to; };
    for (size_t i = first; i < cmds_.size(); ++i) {
        DrawCmd& c = cmds_[i];
        const Vec2 corner = map({c.rect.x, c.rect.y});
        c.rect = {corner.x, corner.y, c.rect.w * scale, c.rect.h * scale};
        c.radius *= scale;
        c.width *= scale;
        c.fontSize *= scale;
        for (Vec2& p : c.points) p = map(p);
        c.pivot = map(c.pivot);
        // Multiplied, not set, so successive transforms of one picture add up.
        if (c.kind == DrawCmd::Kind::Art) c.rasterScale *= scale;
        // A plain rectangle is cut to the canvas: the part outside never shows, and a large
        // shape costs a software renderer by its whole area.
        if (c.kind == DrawCmd::Kind::Rect && c.radius == 0) {
            // A rectangle at x = -100, 300 wide, becomes x = 0, 200 wide. Rounded ones are left
            // whole, since cutting would move their corners.
            const float x0 = std::max(c.rect.x, 0.0f), y0 = std::max(c.rect.y, 0.0f);
            const float x1 = std::min(c.rect.x + c.rect.w, kCanvasW), y1 = std::min(c.rect.y + c.rect.h, kCanvasH);
            // One wholly outside keeps its rectangle, as the cut would give it a negative or zero
            // size.
            if (x1 > x0 && y1 > y0) c.rect = {x0, y0, x1 - x0, y1 - y0};
        }
    }
}

}  // namespace zt
