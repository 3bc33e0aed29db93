#include "content/RoomBackgroundView.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/VectorPen.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/SceneObject.hpp"

namespace zt {

namespace {

// Authored on the full canvas; the top bar hides y < 180 and the buttons y > 1030, so the
// detail sits in between and the floor line is under the treadmill's feet.
constexpr float kW = 720, kH = 1280;
constexpr float kFloorY = 880;

// Vertical blend of a few bands; soft enough to read as a gradient at phone size.
void Bands(VectorPen& pen, float x, float y, float w, float h, Color top, Color bottom, int bands) {
    const float bh = h / static_cast<float>(bands);
    for (int i = 0; i < bands; ++i) {
        const float t = bands > 1 ? static_cast<float>(i) / static_cast<float>(bands - 1) : 0;
        pen.Rect(x, y + bh * static_cast<float>(i), w, bh + 1, VectorPen::Mix(top, bottom, t));
    }
}

// Floor boards: seams get further apart towards the viewer.
void Boards(VectorPen& pen, float top, Color base, Color seam, Color alt) {
    pen.Rect(0, top, kW, kH - top, base);
    float y = top;
    float gap = 26;
    int row = 0;
    while (y < kH) {
        if (row % 2 == 1) pen.Rect(0, y, kW, gap, alt);
        pen.Line({0, y}, {kW, y}, 2, seam);
        const float step = 150 + gap * 2;
        const float shift = row % 2 == 0 ? 0 : step * 0.5f;
        for (float x = shift + 40; x < kW; x += step) pen.Line({x, y}, {x, y + gap}, 2, seam);
        y += gap;
        gap *= 1.18f;
        ++row;
    }
}

void Cloud(VectorPen& pen, float cx, float cy, float s, Color c) {
    pen.Ellipse(cx, cy + 6 * s, 46 * s, 16 * s, c);
    pen.Circle(cx - 20 * s, cy, 18 * s, c);
    pen.Circle(cx + 6 * s, cy - 8 * s, 24 * s, c);
    pen.Circle(cx + 28 * s, cy + 2 * s, 16 * s, c);
}

uint32_t NextRand(uint32_t& s) {
    s = s * 1664525u + 1013904223u;
    return s >> 8;
}

// ---- Background 1: warm living room ----

// A pointed leaf from its stem end to its tip, widest a third of the way up.
void Leaf(VectorPen& pen, Vec2 base, Vec2 tip, float width, Color c) {
    const Vec2 d = tip - base;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len < 1) return;
    const Vec2 n{-d.y / len * width * 0.5f, d.x / len * width * 0.5f};
    const Vec2 wide = base + d * 0.38f;
    const Vec2 mid = base + d * 0.72f;
    pen.Polygon({base, wide + n, mid + n * 0.7f, tip, mid - n * 0.7f, wide - n}, c);
    pen.Line(base + d * 0.1f, base + d * 0.85f, 2, VectorPen::Mix(c, Color(255, 255, 255), 0.25f));
}

void Curtain(VectorPen& pen, float x0, float x1, bool left, Color c, Color fold) {
    // Gathered at a tie-back at y 420; the free edge swings towards the window.
    const float inner = left ? x1 : x0, outer = left ? x0 : x1;
    const float pull = left ? -26 : 26;
    pen.Polygon({{outer, 238}, {inner, 238}, {inner + pull, 416}, {outer, 416}}, c);
    pen.Polygon({{outer, 424}, {inner + pull, 424}, {inner + pull * 0.2f, 616}, {outer, 616}}, c);
    const float mid = (outer + inner) * 0.5f;
    pen.Line({mid, 246}, {mid + pull * 0.5f, 414}, 3, fold);
    pen.Line({mid + pull * 0.5f, 428}, {mid + pull * 0.1f, 612}, 3, fold);
    pen.Rect(std::min(outer, inner + pull) - 2, 412, std::abs(inner + pull - outer) + 4, 14, Color(236, 196, 120), 6);
}

void DrawLiving(VectorPen& pen) {
    const Color wall(247, 233, 212), stripe(240, 222, 198);
    pen.Rect(0, 0, kW, kFloorY, wall);
    for (float x = 18; x < kW; x += 72) pen.Rect(x, 0, 30, 760, stripe);
    // Wainscot below a chair rail.
    pen.Rect(0, 760, kW, kFloorY - 760, Color(230, 204, 176));
    for (float x = 14; x < kW; x += 118) pen.Rect(x, 784, 96, 72, Color(221, 192, 162), 6);
    pen.Rect(0, 752, kW, 12, Color(205, 164, 124));
    pen.Rect(0, kFloorY - 12, kW, 14, Color(164, 114, 80));

    // Window with sky, a cloud and far trees.
    pen.Rect(64, 250, 262, 318, Color(252, 249, 243), 6);
    Bands(pen, 82, 268, 226, 282, Color(140, 196, 236), Color(212, 236, 246), 14);
    Cloud(pen, 150, 320, 0.9f, Color(255, 255, 255, 235));
    Cloud(pen, 262, 388, 0.6f, Color(255, 255, 255, 210));
    pen.Ellipse(130, 548, 84, 26, Color(152, 198, 140));
    pen.Ellipse(250, 552, 90, 22, Color(132, 184, 126));
    pen.Rect(64, 550, 262, 18, Color(252, 249, 243));
    pen.Rect(190, 268, 10, 282, Color(252, 249, 243));
    pen.Rect(82, 404, 226, 10, Color(252, 249, 243));
    pen.Rect(52, 562, 286, 16, Color(232, 222, 206), 4);
    // Rod and curtains.
    pen.Rect(34, 230, 322, 8, Color(150, 102, 70), 4);
    pen.Circle(34, 234, 8, Color(150, 102, 70));
    pen.Circle(356, 234, 8, Color(150, 102, 70));
    Curtain(pen, 40, 112, true, Color(214, 128, 118), Color(192, 106, 98));
    Curtain(pen, 278, 350, false, Color(214, 128, 118), Color(192, 106, 98));

    // Framed picture: hills under an evening sun.
    pen.Line({530, 262}, {452, 292}, 2, Color(150, 110, 80));
    pen.Line({530, 262}, {608, 292}, 2, Color(150, 110, 80));
    pen.Circle(530, 262, 4, Color(150, 110, 80));
    pen.Rect(430, 290, 200, 160, Color(172, 120, 82), 4);
    pen.Rect(444, 304, 172, 132, Color(250, 244, 230));
    pen.Rect(458, 318, 144, 104, Color(248, 216, 174));
    pen.Circle(560, 352, 18, Color(240, 152, 96));
    pen.Polygon({{458, 422}, {458, 380}, {500, 350}, {548, 390}, {548, 422}}, Color(150, 182, 130));
    pen.Polygon({{520, 422}, {520, 392}, {566, 370}, {602, 388}, {602, 422}}, Color(118, 160, 112));

    // Shelf with books and a vase.
    pen.Rect(438, 560, 204, 10, Color(176, 124, 86), 3);
    pen.Polygon({{452, 570}, {468, 570}, {460, 590}}, Color(150, 104, 72));
    pen.Polygon({{612, 570}, {628, 570}, {620, 590}}, Color(150, 104, 72));
    const Color books[] = {Color(120, 150, 190), Color(226, 170, 96), Color(160, 112, 150), Color(128, 168, 132)};
    const float bw[] = {18, 14, 20, 16}, bh[] = {62, 54, 66, 48};
    float bx = 450;
    for (int i = 0; i < 4; ++i) {
        pen.Rect(bx, 560 - bh[i], bw[i], bh[i], books[i], 2);
        pen.Rect(bx + 3, 560 - bh[i] + 8, bw[i] - 6, 4, Color(255, 255, 255, 120));
        bx += bw[i] + 3;
    }
    pen.Ellipse(600, 536, 18, 24, Color(120, 176, 176));
    pen.Rect(592, 502, 16, 14, Color(120, 176, 176), 4);
    pen.Ellipse(594, 528, 5, 9, Color(255, 255, 255, 90));

    // Potted plant in the right corner, behind the treadmill's console.
    const Color leaf(110, 174, 110), leafDark(82, 144, 90);
    Leaf(pen, {662, 796}, {600, 700}, 20, leafDark);
    Leaf(pen, {668, 796}, {716, 690}, 20, leafDark);
    Leaf(pen, {660, 796}, {628, 640}, 22, leaf);
    Leaf(pen, {668, 796}, {690, 624}, 22, leaf);
    Leaf(pen, {664, 796}, {660, 600}, 20, leafDark);
    Leaf(pen, {660, 798}, {590, 760}, 16, leaf);
    Leaf(pen, {668, 798}, {720, 754}, 16, leaf);
    pen.Polygon({{616, 800}, {712, 800}, {700, 892}, {628, 892}}, Color(204, 112, 80));
    pen.Rect(608, 788, 112, 20, Color(222, 132, 96), 6);

    // Floor and a round rug under the machine.
    Boards(pen, kFloorY, Color(198, 146, 102), Color(176, 126, 86), Color(192, 140, 97));
    pen.Ellipse(360, 1000, 340, 74, Color(214, 124, 104));
    pen.Ellipse(360, 1000, 312, 60, Color(234, 170, 128));
    pen.Ellipse(360, 1000, 250, 42, Color(240, 190, 146));
}

// ---- Background 2: night city loft ----

void DrawNightLoft(VectorPen& pen) {
    pen.Rect(0, 0, kW, kFloorY, Color(40, 48, 86));
    for (float x = 0; x < kW; x += 120) pen.Rect(x, 0, 4, kFloorY, Color(46, 55, 96));

    // Tall window over most of the wall.
    const float gx = 64, gy = 236, gw = 480, gh = 480;
    pen.Rect(gx - 18, gy - 18, gw + 36, gh + 36, Color(24, 28, 50), 4);
    Bands(pen, gx, gy, gw, gh, Color(22, 28, 72), Color(96, 66, 130), 16);
    uint32_t seed = 7;
    for (int i = 0; i < 34; ++i) {
        const float x = gx + 8 + static_cast<float>(NextRand(seed) % 464);
        const float y = gy + 8 + static_cast<float>(NextRand(seed) % 260);
        const float r = 1.2f + static_cast<float>(NextRand(seed) % 3) * 0.6f;
        pen.Circle(x, y, r, Color(236, 236, 255, 210));
    }
    pen.Circle(420, 340, 90, Color(250, 244, 214, 18));
    pen.Circle(420, 340, 66, Color(250, 244, 214, 34));
    pen.Circle(420, 340, 44, Color(250, 244, 214));
    pen.Circle(404, 330, 9, Color(234, 226, 194));
    pen.Circle(432, 356, 6, Color(234, 226, 194));
    pen.Circle(436, 322, 4, Color(234, 226, 194));
    // Skyline: a far row and a near row, with lit windows on the near one.
    const float base = gy + gh;
    const float farH[] = {120, 170, 100, 210, 140, 180, 110, 160};
    for (int i = 0; i < 8; ++i)
        pen.Rect(gx + static_cast<float>(i) * 60, base - farH[i], 62, farH[i], Color(52, 46, 96));
    const float nearX[] = {0, 70, 150, 218, 300, 370, 420};
    const float nearW[] = {66, 76, 64, 78, 66, 48, 60};
    const float nearH[] = {150, 96, 200, 130, 176, 90, 136};
    seed = 11;
    for (int i = 0; i < 7; ++i) {
        const float x = gx + nearX[i];
        pen.Rect(x, base - nearH[i], nearW[i], nearH[i], Color(28, 30, 62));
        for (float wy = base - nearH[i] + 14; wy < base - 12; wy += 22)
            for (float wx = x + 10; wx + 10 < x + nearW[i]; wx += 18)
                if (NextRand(seed) % 3 == 0) pen.Rect(wx, wy, 8, 10, Color(255, 212, 124, 220));
    }
    pen.Rect(gx + 218 + 36, base - 130 - 40, 4, 40, Color(28, 30, 62));  // antenna
    pen.Circle(gx + 218 + 38, base - 172, 4, Color(255, 96, 110));
    // Steel mullions.
    pen.Rect(gx + 154, gy, 12, gh, Color(24, 28, 50));
    pen.Rect(gx + 314, gy, 12, gh, Color(24, 28, 50));
    pen.Rect(gx, gy + 250, gw, 10, Color(24, 28, 50));
    pen.Rect(gx - 26, gy + gh + 14, gw + 52, 14, Color(64, 72, 112), 4);

    // Neon floor lamp: a glowing globe on a thin pole, standing on the floor.
    const Color glow(255, 112, 204);
    pen.Rect(647, 560, 6, 344, Color(30, 32, 54));
    pen.Ellipse(650, 904, 36, 10, Color(24, 26, 44));
    pen.Circle(650, 540, 70, Color(255, 112, 204, 22));
    pen.Circle(650, 540, 54, Color(255, 112, 204, 36));
    pen.Circle(650, 540, 43, Color(255, 112, 204, 60));
    pen.Circle(650, 540, 34, glow);
    pen.Circle(642, 530, 16, Color(255, 200, 236));
    // A cyan neon strip along the ceiling edge, just under the top bar.
    pen.Rect(0, 196, kW, 10, Color(90, 230, 240, 40));
    pen.Rect(0, 199, kW, 4, Color(120, 240, 246));

    Boards(pen, kFloorY, Color(58, 58, 86), Color(46, 46, 70), Color(54, 54, 82));
    pen.Rect(0, kFloorY - 12, kW, 14, Color(30, 34, 60));
    // Moonlight falling through the window onto the floor.
    pen.Polygon({{120, kFloorY}, {500, kFloorY}, {600, 1080}, {40, 1080}}, Color(190, 200, 255, 18));
    pen.Ellipse(360, 1000, 336, 70, Color(84, 66, 126));
    pen.Ellipse(360, 1000, 308, 56, Color(108, 86, 152));
}

// ---- Background 3: sunny garden veranda ----

void Flower(VectorPen& pen, float x, float y, float stem, Color petal) {
    pen.Line({x, y}, {x, y - stem}, 4, Color(92, 150, 84));
    pen.Ellipse(x + 8, y - stem * 0.45f, 9, 5, Color(110, 170, 96));
    const float cy = y - stem;
    constexpr float kPetal = 10, kOut = 11;
    pen.Circle(x, cy - kOut, kPetal, petal);
    pen.Circle(x + kOut, cy - 3, kPetal, petal);
    pen.Circle(x + 7, cy + 9, kPetal, petal);
    pen.Circle(x - 7, cy + 9, kPetal, petal);
    pen.Circle(x - kOut, cy - 3, kPetal, petal);
    pen.Circle(x, cy, 7, Color(255, 236, 150));
}

void DrawVeranda(VectorPen& pen) {
    Bands(pen, 0, 0, kW, 660, Color(150, 206, 240), Color(218, 240, 246), 16);
    pen.Circle(560, 330, 120, Color(255, 240, 170, 40));
    pen.Circle(560, 330, 84, Color(255, 236, 160, 80));
    pen.Circle(560, 330, 54, Color(255, 220, 108));
    Cloud(pen, 170, 320, 1.2f, Color(255, 255, 255, 240));
    Cloud(pen, 400, 430, 0.8f, Color(255, 255, 255, 220));
    // Rolling hills with a few round trees.
    pen.Ellipse(180, 690, 380, 110, Color(170, 214, 142));
    pen.Ellipse(620, 700, 330, 100, Color(150, 202, 128));
    pen.Rect(126, 568, 8, 40, Color(140, 104, 76));
    pen.Circle(130, 556, 28, Color(110, 170, 100));
    pen.Rect(576, 590, 8, 34, Color(140, 104, 76));
    pen.Circle(580, 580, 24, Color(98, 160, 92));
    // Hedge behind the fence.
    pen.Rect(0, 660, kW, 140, Color(116, 172, 102));
    for (float x = 0; x <= kW; x += 48) pen.Circle(x, 664, 30, Color(116, 172, 102));
    // White picket fence.
    pen.Rect(0, 706, kW, 14, Color(236, 232, 222));
    pen.Rect(0, 800, kW, 14, Color(236, 232, 222));
    for (float x = 6; x < kW; x += 46) {
        pen.Polygon({{x, 850}, {x, 682}, {x + 15, 664}, {x + 30, 682}, {x + 30, 850}}, Color(252, 250, 244));
        pen.Rect(x + 24, 684, 6, 166, Color(226, 222, 210));
    }
    // Flower bed in front of the fence, fuller at the sides where the treadmill leaves room.
    pen.Rect(0, 842, kW, 40, Color(150, 112, 86));
    const Color petals[] = {Color(246, 140, 170), Color(250, 206, 80), Color(250, 150, 100), Color(176, 150, 230)};
    for (float x : {20.0f, 110.0f, 610.0f, 700.0f}) pen.Ellipse(x, 846, 44, 26, Color(96, 156, 88));
    const float fx[] = {22, 56, 92, 128, 200, 300, 420, 520, 596, 630, 666, 702};
    const float fs[] = {74, 50, 84, 46, 30, 34, 30, 34, 52, 84, 58, 76};
    for (int i = 0; i < 12; ++i) Flower(pen, fx[i], 866, fs[i], petals[i % 4]);
    // Veranda posts and a striped awning just under the top bar.
    pen.Rect(0, 180, 30, kFloorY - 180, Color(246, 238, 224));
    pen.Rect(690, 180, 30, kFloorY - 180, Color(246, 238, 224));
    pen.Rect(24, 180, 6, kFloorY - 180, Color(226, 214, 196));
    pen.Rect(690, 180, 6, kFloorY - 180, Color(226, 214, 196));
    for (int i = 0; i < 12; ++i) {
        const float x = static_cast<float>(i) * 60;
        const Color c = i % 2 == 0 ? Color(238, 120, 108) : Color(252, 246, 236);
        pen.Rect(x, 150, 60, 86, c);
        pen.Circle(x + 30, 236, 30, c);
    }
    // Deck boards and a woven mat.
    Boards(pen, kFloorY, Color(228, 194, 150), Color(206, 168, 124), Color(222, 188, 144));
    pen.Ellipse(360, 1000, 336, 70, Color(200, 180, 120));
    pen.Ellipse(360, 1000, 308, 56, Color(222, 204, 146));
    pen.Rect(0, kFloorY - 10, kW, 12, Color(196, 156, 112));
}

}  // namespace

RoomBackgroundView::Room RoomBackgroundView::RoomFor(const std::string& sprite) {
    if (sprite == "Background 2") return Room::NightLoft;
    if (sprite == "Background 3") return Room::Veranda;
    return Room::Living;
}

void RoomBackgroundView::Draw(DrawList& out, const RectF& rect, float alpha) {
    VectorPen pen(out, rect, kW, kH, alpha, VectorPen::Fit::Stretch);
    if (!pen.Visible()) return;
    const Image* image = gameObject().GetComponent<Image>();
    switch (RoomFor(image ? image->sprite : std::string())) {
        case Room::Living:
            DrawLiving(pen);
            break;
        case Room::NightLoft:
            DrawNightLoft(pen);
            break;
        case Room::Veranda:
            DrawVeranda(pen);
            break;
    }
}

}  // namespace zt
