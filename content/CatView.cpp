#include "content/CatView.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "content/VectorPen.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"

namespace zt {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTau = 2 * kPi;

enum class Pattern { Plain, Tabby, Patches, Stripes, Lens };

struct Palette {
    Color main, dark, light;
    Pattern pattern = Pattern::Plain;
};

struct NamedPalette {
    const char* suffix;
    Palette palette;
};

const Color kNeutral(190, 190, 196);

const NamedPalette kPalettes[] = {
    {"orange", {Color(244, 164, 84), Color(212, 116, 50), Color(255, 234, 204), Pattern::Tabby}},
    {"grey", {Color(150, 156, 172), Color(108, 114, 132), Color(250, 250, 252), Pattern::Patches}},
    {"red", {Color(226, 74, 74), Color(182, 48, 56), Color(252, 226, 214), Pattern::Plain}},
    {"blue", {Color(74, 128, 214), Color(48, 90, 168), Color(222, 234, 252), Pattern::Plain}},
    {"green", {Color(96, 176, 104), Color(64, 134, 76), Color(222, 242, 212), Pattern::Plain}},
    {"stripes", {Color(248, 246, 238), Color(58, 80, 144), Color(255, 255, 255), Pattern::Stripes}},
    {"hero", {Color(204, 40, 58), Color(140, 20, 34), Color(255, 236, 196), Pattern::Plain}},
    {"glasses", {Color(50, 50, 64), Color(30, 30, 38), Color(200, 232, 252, 110), Pattern::Lens}},
};

Palette PaletteFor(const std::string& attachment) {
    const size_t dash = attachment.rfind('-');
    const std::string suffix = dash == std::string::npos ? std::string() : attachment.substr(dash + 1);
    for (const NamedPalette& p : kPalettes)
        if (suffix == p.suffix) return p.palette;
    return {kNeutral, Color(150, 150, 158), Color(232, 232, 236), Pattern::Plain};
}

// Convex polygon clipped to an axis-aligned box (Sutherland-Hodgman, one edge at a time).
std::vector<Vec2> ClipToBox(std::vector<Vec2> poly, float x0, float y0, float x1, float y1) {
    auto clip = [&](auto inside, auto cross) {
        std::vector<Vec2> outPts;
        for (size_t i = 0; i < poly.size(); ++i) {
            const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
            const bool ia = inside(a), ib = inside(b);
            if (ia) outPts.push_back(a);
            if (ia != ib) outPts.push_back(cross(a, b));
        }
        poly = std::move(outPts);
    };
    auto atX = [](Vec2 a, Vec2 b, float x) { return Vec2{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
    auto atY = [](Vec2 a, Vec2 b, float y) { return Vec2{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
    clip([&](Vec2 p) { return p.x >= x0; }, [&](Vec2 a, Vec2 b) { return atX(a, b, x0); });
    clip([&](Vec2 p) { return p.x <= x1; }, [&](Vec2 a, Vec2 b) { return atX(a, b, x1); });
    clip([&](Vec2 p) { return p.y >= y0; }, [&](Vec2 a, Vec2 b) { return atY(a, b, y0); });
    clip([&](Vec2 p) { return p.y <= y1; }, [&](Vec2 a, Vec2 b) { return atY(a, b, y1); });
    return poly;
}

std::vector<Vec2> EllipsePoints(float cx, float cy, float rx, float ry, int n = 28) {
    std::vector<Vec2> pts;
    pts.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float a = kTau * static_cast<float>(i) / static_cast<float>(n);
        pts.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return pts;
}

// The part of an ellipse inside a box, as one polygon (empty when they do not meet).
void EllipsePart(VectorPen& pen, float cx, float cy, float rx, float ry, float x0, float y0, float x1, float y1,
                 Color c) {
    std::vector<Vec2> pts = ClipToBox(EllipsePoints(cx, cy, rx, ry), x0, y0, x1, y1);
    if (pts.size() >= 3) pen.Polygon(pts, c);
}

Vec2 Bezier(Vec2 a, Vec2 b, Vec2 c, float t) {
    const float u = 1 - t;
    return a * (u * u) + b * (2 * u * t) + c * (t * t);
}

Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

// Everything one frame of the cat needs, in design px (240 x 200, paws down at y ~194).
struct Pose {
    float phase = 0;    // leg cycle, radians
    float run = 0;      // 0 idle .. 1 full run
    float lift = 0;     // body raised, px
    float tuck = 0;     // 0..1 legs folded for a jump
    float breathe = 0;  // idle bob, px
    float time = 0;     // track seconds, for tail sway and lines
    Vec2 body{112, 118};
    Vec2 head{180, 80};
};

struct Leg {
    Vec2 hip, knee, foot;
};

// Front legs fold the paw back when swinging forward; hind legs bend at the hock.
Leg LegAt(const Pose& p, Vec2 hip, float offset, bool front) {
    constexpr float kUpper = 30, kLower = 30;
    const float s = std::sin(p.phase + offset), c = std::cos(p.phase + offset);
    float upper = p.run * 0.75f * s;
    float bend = p.run * 0.9f * std::max(0.0f, c);
    float lower = front ? upper - bend : upper + bend * 0.6f - p.run * 0.25f;
    // Jump: front paws reach forward, hind legs fold under.
    upper = upper + (front ? 0.9f : -0.8f) * p.tuck - upper * p.tuck;
    lower = lower + (front ? 0.2f : 0.9f) * p.tuck - lower * p.tuck;
    Leg leg;
    leg.hip = hip;
    leg.knee = hip + Vec2{std::sin(upper), std::cos(upper)} * kUpper;
    leg.foot = leg.knee + Vec2{std::sin(lower), std::cos(lower)} * kLower;
    return leg;
}

void DrawLeg(VectorPen& pen, const Leg& leg, const Palette& pal, bool far) {
    const Color fur = far ? pal.dark : pal.main;
    const Color paw = far ? VectorPen::Mix(pal.light, pal.dark, 0.35f) : pal.light;
    auto quad = [&](Vec2 a, Vec2 b, float wa, float wb) {
        const Vec2 d = b - a;
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        if (len < 0.001f) return;
        const Vec2 n{-d.y / len, d.x / len};
        pen.Polygon({a + n * wa, b + n * wb, b - n * wb, a - n * wa}, fur);
    };
    quad(leg.hip, leg.knee, 10, 8);
    quad(leg.knee, leg.foot, 8, 7);
    pen.Circle(leg.knee.x, leg.knee.y, 8, fur);
    pen.Ellipse(leg.foot.x + 3, leg.foot.y + 1, 10, 6.5f, paw);
}

void DrawTail(VectorPen& pen, const Pose& p, const Palette& pal, Vec2 base) {
    // Curled up while standing, streaming back while running; it sways either way.
    const float sway = std::sin(p.time * kTau * (0.5f + 1.5f * p.run));
    const Vec2 mid = Lerp({22, base.y - 16}, {18, base.y - 6}, p.run);
    const Vec2 tip = Lerp(Vec2{30 + sway * 8, base.y - 70}, Vec2{6, base.y - 34 + sway * 8}, p.run);
    constexpr int kSteps = 16;
    for (int i = 0; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        const Vec2 q = Bezier(base, mid, tip, t);
        Color c = pal.main;
        if (pal.pattern == Pattern::Tabby && (i / 3) % 2 == 1) c = pal.dark;
        if (i >= kSteps - 2) c = pal.pattern == Pattern::Patches ? pal.light : pal.dark;
        pen.Circle(q.x, q.y, 9 - 2.5f * t, c);
    }
}

void DrawBody(VectorPen& pen, const Pose& p, const Palette& pal) {
    const Vec2 b = p.body;
    pen.Ellipse(b.x, b.y, 62, 32, pal.main);
    // Belly and chest, lighter.
    EllipsePart(pen, b.x + 4, b.y + 4, 56, 27, b.x - 60, b.y + 10, b.x + 70, b.y + 40, pal.light);
    pen.Ellipse(b.x + 46, b.y + 4, 18, 22, pal.light);
    if (pal.pattern == Pattern::Tabby) {
        for (int i = 0; i < 4; ++i) {
            const float x = b.x - 36 + static_cast<float>(i) * 20;
            pen.Polygon({{x - 5, b.y - 30}, {x + 5, b.y - 31}, {x + 2, b.y - 12}}, pal.dark);
        }
    } else if (pal.pattern == Pattern::Patches) {
        pen.Ellipse(b.x - 22, b.y - 12, 20, 12, pal.dark);
    }
}

void DrawShirt(VectorPen& pen, const Pose& p, const Palette& pal) {
    const Vec2 b = p.body;
    const float x0 = b.x + 4, x1 = b.x + 66;
    EllipsePart(pen, b.x, b.y, 64, 34, x0, b.y - 40, x1, b.y + 40, pal.main);
    if (pal.pattern == Pattern::Stripes)
        for (float y = b.y - 24; y < b.y + 34; y += 16) EllipsePart(pen, b.x, b.y, 64, 34, x0, y, x1, y + 7, pal.dark);
    // Hem and collar.
    pen.Line({x0, b.y - 32}, {x0, b.y + 32}, 3, pal.dark);
    pen.Ellipse(b.x + 52, b.y - 22, 16, 7, pal.dark);
}

struct FaceColors {
    Color eye{52, 40, 52};
    Color nose{240, 140, 156};
    Color blush{250, 150, 160, 110};
};

void DrawEyes(VectorPen& pen, Vec2 h) {
    const FaceColors fc;
    pen.Ellipse(h.x + 21, h.y + 1, 6.5f, 8, fc.eye);
    pen.Ellipse(h.x - 7, h.y + 1, 5.5f, 7.5f, fc.eye);
    pen.Circle(h.x + 23, h.y - 2, 2.5f, Color(255, 255, 255));
    pen.Circle(h.x - 5, h.y - 2, 2.2f, Color(255, 255, 255));
}

void DrawHeadBase(VectorPen& pen, const Pose& p, const Palette& pal) {
    const Vec2 h = p.head;
    pen.Circle(h.x, h.y, 38, pal.main);
    pen.Ellipse(h.x + 3, h.y + 14, 42, 26, pal.main);  // cheeks
    if (pal.pattern == Pattern::Tabby) {
        pen.Polygon({{h.x - 4, h.y - 37}, {h.x + 4, h.y - 37}, {h.x, h.y - 22}}, pal.dark);
        pen.Polygon({{h.x - 18, h.y - 33}, {h.x - 11, h.y - 35}, {h.x - 12, h.y - 22}}, pal.dark);
        pen.Polygon({{h.x + 11, h.y - 35}, {h.x + 18, h.y - 33}, {h.x + 12, h.y - 22}}, pal.dark);
        pen.Polygon({{h.x - 42, h.y + 10}, {h.x - 28, h.y + 6}, {h.x - 28, h.y + 12}}, pal.dark);
    } else if (pal.pattern == Pattern::Patches) {
        pen.Polygon({{h.x + 6, h.y - 36}, {h.x + 12, h.y - 36}, {h.x + 22, h.y + 10}, {h.x, h.y + 10}}, pal.light);
    }
}

void DrawFace(VectorPen& pen, const Pose& p, const Palette& pal) {
    const Vec2 h = p.head;
    const FaceColors fc;
    pen.Ellipse(h.x + 21, h.y + 20, 19, 13, pal.light);  // muzzle
    pen.Ellipse(h.x - 12, h.y + 16, 7, 4, fc.blush);
    pen.Ellipse(h.x + 35, h.y + 14, 5, 4, fc.blush);
    DrawEyes(pen, h);
    pen.Polygon({{h.x + 26, h.y + 11}, {h.x + 36, h.y + 11}, {h.x + 31, h.y + 17}}, fc.nose);
    pen.Line({h.x + 31, h.y + 17}, {h.x + 31, h.y + 22}, 2, fc.eye);
    pen.Line({h.x + 31, h.y + 22}, {h.x + 25, h.y + 25}, 2, fc.eye);
    pen.Line({h.x + 31, h.y + 22}, {h.x + 37, h.y + 25}, 2, fc.eye);
    const Color whisker(110, 96, 96, 170);
    pen.Line({h.x + 36, h.y + 19}, {h.x + 54, h.y + 15}, 1.5f, whisker);
    pen.Line({h.x + 36, h.y + 22}, {h.x + 55, h.y + 23}, 1.5f, whisker);
    pen.Line({h.x + 8, h.y + 20}, {h.x - 8, h.y + 19}, 1.5f, whisker);
}

void DrawEars(VectorPen& pen, const Pose& p, const Palette& pal) {
    const Vec2 h = p.head;
    const Color inner(246, 170, 176);
    const Color tip = pal.pattern == Pattern::Patches ? pal.dark : pal.main;
    pen.Polygon({{h.x - 30, h.y - 16}, {h.x - 22, h.y - 58}, {h.x - 2, h.y - 34}}, tip);
    pen.Polygon({{h.x - 24, h.y - 22}, {h.x - 21, h.y - 48}, {h.x - 9, h.y - 33}}, inner);
    pen.Polygon({{h.x + 2, h.y - 34}, {h.x + 26, h.y - 60}, {h.x + 32, h.y - 20}}, tip);
    pen.Polygon({{h.x + 9, h.y - 33}, {h.x + 24, h.y - 50}, {h.x + 26, h.y - 26}}, inner);
}

// The hood drapes over the neck behind the head...
void DrawHoodBack(VectorPen& pen, const Pose& p, const Palette& pal) {
    const Vec2 h = p.head;
    pen.Polygon({{h.x - 40, h.y + 4}, {h.x - 14, h.y + 38}, {h.x - 34, h.y + 52}, {h.x - 62, h.y + 28}}, pal.dark);
}

// ...and wraps the head with ears of its own, leaving an opening for the face (drawn in the
// head's fur colour when there is a head).
void DrawHoodShell(VectorPen& pen, const Pose& p, const Palette& pal, const Palette* headPal) {
    const Vec2 h = p.head;
    pen.Polygon({{h.x - 36, h.y - 12}, {h.x - 24, h.y - 62}, {h.x + 2, h.y - 30}}, pal.main);
    pen.Polygon({{h.x - 2, h.y - 30}, {h.x + 28, h.y - 64}, {h.x + 38, h.y - 14}}, pal.main);
    pen.Polygon({{h.x - 26, h.y - 24}, {h.x - 22, h.y - 50}, {h.x - 8, h.y - 32}}, pal.dark);
    pen.Polygon({{h.x + 8, h.y - 32}, {h.x + 26, h.y - 52}, {h.x + 30, h.y - 24}}, pal.dark);
    pen.Ellipse(h.x - 3, h.y - 1, 47, 45, pal.main);
    if (!headPal) return;
    pen.Ellipse(h.x + 12, h.y + 10, 34, 31, pal.light);
    pen.Ellipse(h.x + 12, h.y + 10, 30, 27, headPal->main);
    if (headPal->pattern == Pattern::Patches)
        EllipsePart(pen, h.x + 12, h.y + 10, 30, 27, h.x, h.y - 20, h.x + 22, h.y + 20, headPal->light);
}

void DrawMask(VectorPen& pen, const Pose& p, const Palette& pal) {
    const Vec2 h = p.head;
    if (pal.pattern == Pattern::Lens) {
        const Vec2 eyes[] = {{h.x + 21, h.y + 1}, {h.x - 7, h.y + 1}};
        for (Vec2 e : eyes) {
            pen.Circle(e.x, e.y, 12, pal.light);
            pen.Ring(e.x, e.y, 12, 3, pal.main, 20);
        }
        pen.Line({h.x + 5, h.y}, {h.x + 9, h.y}, 3, pal.main);
        pen.Line({h.x - 19, h.y}, {h.x - 36, h.y - 4}, 3, pal.main);
        return;
    }
    pen.Rect(h.x - 24, h.y - 10, 62, 22, pal.main, 10);
    pen.Polygon({{h.x - 30, h.y - 2}, {h.x - 46, h.y - 14}, {h.x - 44, h.y + 2}}, pal.main);
    pen.Polygon({{h.x - 30, h.y + 2}, {h.x - 44, h.y + 6}, {h.x - 38, h.y + 18}}, pal.dark);
    pen.Ellipse(h.x + 21, h.y + 1, 9, 9, pal.light);
    pen.Ellipse(h.x - 7, h.y + 1, 8, 8.5f, pal.light);
    DrawEyes(pen, h);
}

void DrawSpeedAura(VectorPen& pen, const Pose& p) {
    const Vec2 b = p.body;
    // A warm glow trailing behind the body.
    pen.Ellipse(b.x - 6, b.y - 22, 128, 84, Color(255, 186, 60, 34));
    pen.Ellipse(b.x - 2, b.y - 22, 108, 70, Color(255, 204, 88, 44));
    pen.Ellipse(b.x + 4, b.y - 20, 88, 58, Color(255, 224, 128, 54));
    // Streaks behind the cat, sliding back at their own pace.
    const float ys[] = {-46, -24, -2, 20, 42};
    for (int i = 0; i < 5; ++i) {
        float f = std::fmod(p.time * 3.0f + static_cast<float>(i) * 0.37f, 1.0f);
        if (f < 0) f += 1;
        const float x1 = 64 - f * 44, len = 24 + static_cast<float>(i % 3) * 14;
        const auto a = static_cast<uint8_t>(230 * (1 - f));
        pen.Line({x1 - len, b.y + ys[i]}, {x1, b.y + ys[i]}, 5, Color(255, 170, 40, static_cast<uint8_t>(a / 2)));
        pen.Line({x1 - len, b.y + ys[i]}, {x1, b.y + ys[i]}, 2.5f, Color(255, 250, 220, a));
    }
    // Twinkling sparkles: four-point stars drawn as fans from their centres.
    const Vec2 spots[] = {{b.x - 40, b.y - 58}, {b.x + 30, b.y - 66}, {b.x - 70, b.y + 10}};
    for (int i = 0; i < 3; ++i) {
        const float tw = 0.5f + 0.5f * std::sin(p.time * 9 + static_cast<float>(i) * 2.1f);
        const float r = 3 + 5 * tw, q = r * 0.3f;
        const Vec2 c = spots[i];
        pen.Polygon({c,
                     {c.x, c.y - r},
                     {c.x + q, c.y - q},
                     {c.x + r, c.y},
                     {c.x + q, c.y + q},
                     {c.x, c.y + r},
                     {c.x - q, c.y + q},
                     {c.x - r, c.y},
                     {c.x - q, c.y - q},
                     {c.x, c.y - r}},
                    Color(255, 255, 236, 230));
    }
}

}  // namespace

Color CatView::AttachmentColor(const std::string& attachment) { return PaletteFor(attachment).main; }

Color CatView::NeutralColor() { return kNeutral; }

void CatView::AddDefaultSkins(Skeleton& skeleton) {
    auto cat = [&](const std::string& skin, const std::string& suffix) {
        SkeletonSkin s{skin, {}};
        for (const char* slot : {"body", "head", "ears", "tail", "legs"})
            s.attachments.push_back({slot, std::string(slot) + "-" + suffix});
        skeleton.AddSkin(std::move(s));
    };
    cat("skin/blossom", "orange");
    cat("skin/harle", "grey");
    // Equipment skins set one slot each, named "<slot>/<look>".
    const std::pair<const char*, const char*> pieces[] = {
        {"hood/red", "hood-red"},       {"hood/blue", "hood-blue"}, {"shirt/stripes", "shirt-stripes"},
        {"shirt/green", "shirt-green"}, {"mask/hero", "mask-hero"}, {"mask/glasses", "mask-glasses"},
    };
    for (const auto& [skin, attachment] : pieces) {
        const std::string name = skin;
        const std::string slot = name.substr(0, name.find('/'));
        skeleton.AddSkin({name, {{slot, attachment}}});
    }
}

std::vector<std::string> CatView::DefaultSkinNames(int catIndex) {
    return {catIndex == 1 ? "skin/harle" : "skin/blossom"};
}

void CatView::Draw(DrawList& out, const RectF& rect, float alpha) {
    const SkeletonAnimation* anim = gameObject().GetComponent<SkeletonAnimation>();
    if (!anim) return;
    const Skeleton& sk = anim->skeleton;
    auto slot = [&](const char* name) { return sk.AttachmentAt(name); };
    const std::string body = slot("body"), head = slot("head"), ears = slot("ears"), tail = slot("tail");
    const std::string legs = slot("legs"), hood = slot("hood"), shirt = slot("shirt"), mask = slot("mask");
    if (body.empty() && head.empty() && ears.empty() && tail.empty() && legs.empty() && hood.empty() && shirt.empty() &&
        mask.empty())
        return;  // nothing worn, not even a shadow
    VectorPen pen(out, rect, kDesignW, kDesignH, alpha, VectorPen::Fit::BottomCenter);
    if (!pen.Visible()) return;

    Pose p;
    p.time = sk.TrackTime();
    p.phase = std::fmod(p.time * kStridesPerSecond, 1.0f) * kTau;
    bool superRun = false;
    if (const Animator* an = gameObject().GetComponent<Animator>()) {
        p.run = Clamp01(an->GetFloat("BlendRun"));
        superRun = an->GetBool("SuperRun");
        if (an->CurrentState() == "Jump" && an->StateTime() < kJumpSeconds) {
            const float t = Clamp01(an->StateTime() / kJumpSeconds);
            p.lift = 36 * std::sin(kPi * t);
            p.tuck = std::sin(kPi * t);
        }
    }
    p.breathe = (1 - p.run) * 1.5f * std::sin(p.time * kTau * 0.5f);
    const float bob = p.run * 5 * std::abs(std::sin(p.phase));
    const float rise = p.lift + bob;
    p.body = Vec2{112, 118 - rise - p.breathe * 0.5f};
    p.head = Vec2{180 + 4 * p.run, 80 - rise - p.breathe + 3 * p.run};

    if (superRun) DrawSpeedAura(pen, p);
    // Ground shadow shrinks as the cat leaves the ground.
    const float shadow = 1 - std::min(rise, 40.0f) / 80;
    pen.Ellipse(114, 194, 84 * shadow, 5 * shadow, Color(40, 24, 20, 50));

    if (!tail.empty()) DrawTail(pen, p, PaletteFor(tail), {p.body.x - 56, p.body.y - 8});
    // The stance is fixed to the ground while idle, so only a run or jump moves the legs.
    const float hipY = 126 - rise;
    const Vec2 backHip{72, hipY}, frontHip{150, hipY};
    if (!legs.empty()) {
        const Palette pal = PaletteFor(legs);
        DrawLeg(pen, LegAt(p, backHip + Vec2{8, 0}, 0.7f, false), pal, true);
        DrawLeg(pen, LegAt(p, frontHip + Vec2{8, 0}, kPi + 0.7f, true), pal, true);
    }
    if (!body.empty()) DrawBody(pen, p, PaletteFor(body));
    if (!legs.empty()) {
        const Palette pal = PaletteFor(legs);
        DrawLeg(pen, LegAt(p, backHip, 0, false), pal, false);
        DrawLeg(pen, LegAt(p, frontHip, kPi, true), pal, false);
    }
    if (!shirt.empty()) DrawShirt(pen, p, PaletteFor(shirt));
    const Palette headPal = PaletteFor(head);
    if (!hood.empty()) DrawHoodBack(pen, p, PaletteFor(hood));
    if (!head.empty()) DrawHeadBase(pen, p, headPal);
    // A hood covers the cat's own ears.
    if (!ears.empty() && hood.empty()) DrawEars(pen, p, PaletteFor(ears));
    if (!hood.empty()) DrawHoodShell(pen, p, PaletteFor(hood), head.empty() ? nullptr : &headPal);
    if (!head.empty()) DrawFace(pen, p, headPal);
    if (!mask.empty()) DrawMask(pen, p, PaletteFor(mask));
}

}  // namespace zt
