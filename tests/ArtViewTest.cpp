/*
 * Builds small one-object scenes for the room, treadmill, cat, tap hint and burst icons and checks
 * what their views draw. A scene is set up, the engine is stepped so the components start and time
 * moves, and Render then collects the draw commands. Geometry and motion are judged on those
 * commands, while coverage and artwork are judged on pixels from the offscreen renderer. Time adds
 * up over the steps of one engine, so the order of calls within a test decides which moments are
 * compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/BurstIconView.hpp"
#include "content/CatArt.hpp"
#include "content/CatView.hpp"
#include "content/RoomBackgroundView.hpp"
#include "content/TapHintView.hpp"
#include "content/TreadmillView.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/CanvasGroup.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Image.hpp"
#include "platform/sdl/OffscreenRenderer.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"

namespace zt {
namespace {

// Does not advance time: two calls without a Step between them show the same moment. The list is
// returned by value and is still used after DrawRoom's local engine is gone.
DrawList Render(Engine& e) {
    DrawList dl;
    e.BuildDrawList(dl);
    return dl;
}

// Floats are compared exactly, which suits frames drawn from the same state; where small rounding
// is expected, the tests compare single fields with a tolerance instead.
bool SameCmd(const DrawCmd& a, const DrawCmd& b) {
    return a.kind == b.kind && a.color == b.color && a.rect.x == b.rect.x && a.rect.y == b.rect.y &&
           a.rect.w == b.rect.w && a.rect.h == b.rect.h && a.points == b.points && a.width == b.width &&
           a.radius == b.radius && a.text == b.text && a.angle == b.angle && a.pivot == b.pivot;
}

// Where an art piece's far end (the middle of its box's bottom edge) is drawn, turned.
Vec2 FarEnd(const DrawCmd& d) {
    const Vec2 end{d.rect.x + d.rect.w * 0.5f, d.rect.y + d.rect.h};
    const float a = d.angle * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
    const Vec2 v = end - d.pivot;
    // Turns the pivot-to-end vector by the angle, with y pointing down. A piece hanging 10 below
    // its pivot, v = (0, 10), at 90 degrees ends at (-10, 0) from it, so a positive angle swings
    // it left. An angle of 0 skips the arithmetic and its rounding.
    return d.angle == 0 ? end : Vec2{d.pivot.x + v.x * c - v.y * s, d.pivot.y + v.x * s + v.y * c};
}

bool SameList(const DrawList& a, const DrawList& b) {
    if (a.Commands().size() != b.Commands().size()) return false;
    for (size_t i = 0; i < a.Commands().size(); ++i)
        if (!SameCmd(a.Commands()[i], b.Commands()[i])) return false;
    return true;
}

// Bounding box of everything drawn (line widths and corner radii ignored).
RectF Bounds(const DrawList& dl) {
    // Start values that the first point replaces. An empty list keeps them and yields x 1e9 with
    // width -2e9, which Inside would accept, so emptiness needs a check of its own.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    auto add = [&](Vec2 p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    };
    for (const DrawCmd& d : dl.Commands()) {
        // Polygons and lines keep their shape in points, the other kinds in rect. The angle is not
        // applied, so a turned piece counts with its unturned box.
        if (d.kind == DrawCmd::Kind::Polygon || d.kind == DrawCmd::Kind::Line) {
            for (Vec2 p : d.points) add(p);
        } else {
            add({d.rect.x, d.rect.y});
            add({d.rect.x + d.rect.w, d.rect.y + d.rect.h});
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Inside(const RectF& inner, const RectF& outer, float slack = 0.01f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.w <= outer.x + outer.w + slack &&
           inner.y + inner.h <= outer.y + outer.h + slack;
}

// ---- room ----

DrawList DrawRoom(const std::string& sprite, RectF rect = {0, 0, 720, 1280}, float groupAlpha = 1) {
    Engine e;
    SceneObject* o = e.CreateRoot("Room", rect);
    if (groupAlpha < 1) o->AddComponent<CanvasGroup>()->alpha = groupAlpha;
    Image* img = o->AddComponent<Image>();
    img->sprite = sprite;
    img->color = Color(0, 0, 0, 0);  // the view paints the whole room
    o->AddComponent<RoomBackgroundView>();
    e.Step(1 / 60.f);
    return Render(e);
}

// Each room drawn with the window's code, on a clear colour no room uses.
std::vector<Color> RoomPixels(const std::string& sprite) {
    std::string err;
    auto r = OffscreenRenderer::Create(&err);
    EXPECT_TRUE(r) << err;
    // ASSERT macros cannot be used in a function that returns a value; the empty result makes the
    // caller's ASSERT_FALSE stop the test.
    if (!r) return {};
    r->Painter().SetClearColor(Color(255, 0, 255));
    EXPECT_TRUE(r->Render(DrawRoom(sprite), &err)) << err;
    std::vector<Color> px;
    // Every fourth pixel both ways: 180 columns by 320 rows, 57600 samples in the same order for
    // each room, so index k is the same spot in all of them.
    for (int y = 0; y < 1280; y += 4)
        for (int x = 0; x < 720; x += 4) px.push_back(r->PixelAt(x, y));
    return px;
}

TEST(RoomBackgroundViewTest, ThreeDistinctRoomsFillTheirRect) {
    auto luma = [](Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    std::vector<std::vector<Color>> rooms;
    std::vector<float> brightness;
    for (const char* name : {"Background 1", "Background 2", "Background 3"}) {
        SCOPED_TRACE(name);
        rooms.push_back(RoomPixels(name));
        ASSERT_FALSE(rooms.back().empty());
        float sum = 0;
        int uncovered = 0;
        for (Color c : rooms.back()) {
            sum += luma(c);
            uncovered += c == Color(255, 0, 255) ? 1 : 0;
        }
        EXPECT_EQ(uncovered, 0) << "the room reaches every edge";
        brightness.push_back(sum / static_cast<float>(rooms.back().size()));
    }
    for (size_t i = 0; i < rooms.size(); ++i)
        for (size_t j = i + 1; j < rooms.size(); ++j) {
            // Each pair is compared once, spot by spot; at least 28801 of the 57600 samples must
            // differ.
            size_t differ = 0;
            for (size_t k = 0; k < rooms[i].size(); ++k) differ += rooms[i][k] == rooms[j][k] ? 0u : 1u;
            EXPECT_GT(differ, rooms[i].size() / 2) << "rooms " << i << " and " << j;
        }
    // The loft is the dark one.
    EXPECT_LT(brightness[1], 100);
    EXPECT_GT(brightness[0], 160);
    EXPECT_GT(brightness[2], 160);
}

TEST(RoomBackgroundViewTest, UnknownOrMissingSpriteShowsTheLivingRoom) {
    const DrawList living = DrawRoom("Background 1");
    // Names are matched in full and by case: "background 2" gets the same room as an empty or
    // unknown name.
    for (const std::string& name : {std::string(), std::string("Background 4"), std::string("background 2")}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(SameList(DrawRoom(name), living));
    }
    // No Image on the object at all.
    Engine e;
    e.CreateRoot("Room")->AddComponent<RoomBackgroundView>();
    e.Step(1 / 60.f);
    // The root was created without a rect, so its default must match DrawRoom's 720 by 1280 for
    // the lists to be equal.
    EXPECT_TRUE(SameList(Render(e), living));
}

TEST(RoomBackgroundViewTest, ScalesIntoASmallerRectAndFadesWithTheGroup) {
    const DrawList full = DrawRoom("Background 2");
    // Exactly half of 720 by 1280, so one scale of 0.5 holds on both axes: a point at (100, 200)
    // lands at (10 + 50, 20 + 100) = (60, 120).
    const RectF half{10, 20, 360, 640};
    const DrawList small = DrawRoom("Background 2", half, 0.5f);
    ASSERT_EQ(small.Commands().size(), full.Commands().size());
    for (size_t i = 0; i < full.Commands().size(); ++i) {
        const DrawCmd &a = full.Commands()[i], &b = small.Commands()[i];
        ASSERT_EQ(a.kind, b.kind);
        // The cast truncates, so an alpha of 255 becomes 127, not 128; the drawn fade must round
        // the same way.
        EXPECT_EQ(b.color.a, static_cast<uint8_t>(a.color.a * 0.5f));
        if (a.kind == DrawCmd::Kind::Rect || a.kind == DrawCmd::Kind::Ellipse) {
            EXPECT_NEAR(b.rect.x, half.x + a.rect.x * 0.5f, 0.01f);
            EXPECT_NEAR(b.rect.y, half.y + a.rect.y * 0.5f, 0.01f);
            EXPECT_NEAR(b.rect.w, a.rect.w * 0.5f, 0.01f);
            EXPECT_NEAR(b.rect.h, a.rect.h * 0.5f, 0.01f);
        }
        ASSERT_EQ(a.points.size(), b.points.size());
        for (size_t k = 0; k < a.points.size(); ++k) {
            EXPECT_NEAR(b.points[k].x, half.x + a.points[k].x * 0.5f, 0.01f);
            EXPECT_NEAR(b.points[k].y, half.y + a.points[k].y * 0.5f, 0.01f);
        }
    }
}

// ---- treadmill ----

struct TreadmillScene {
    Engine e;
    TreadmillView* view = nullptr;
    explicit TreadmillScene(RectF rect = {0, 0, TreadmillView::kDesignW, TreadmillView::kDesignH}) {
        view = e.CreateRoot("Treadmill", rect)->AddComponent<TreadmillView>();
        e.Step(1 / 60.f);
    }
};

TEST(TreadmillViewTest, StandsStillWithoutSpeed) {
    TreadmillScene s;
    const DrawList before = Render(s.e);
    ASSERT_GT(before.Commands().size(), 10u);
    for (int i = 0; i < 30; ++i) s.e.Step(1 / 60.f);
    EXPECT_FLOAT_EQ(s.view->ScrollOffset(), 0);
    EXPECT_TRUE(SameList(Render(s.e), before));
}

TEST(TreadmillViewTest, SlatsScrollLeftAtBeltSpeed) {
    TreadmillScene s;
    s.view->beltSpeed = 1.5f;  // 1.5 m/s * 40 px/m * 0.05 s = 3 px this frame
    const DrawList a = Render(s.e);
    s.e.Step(0.05f);
    const DrawList b = Render(s.e);
    EXPECT_NEAR(s.view->ScrollOffset(), 3, 1e-4);

    // Every rect that changed is one of the previous frame's moved 3 px left: its left edge
    // (or, where the belt's end clips it, its right edge) moved by exactly that.
    int moved = 0;
    for (const DrawCmd& nb : b.Commands()) {
        if (nb.kind != DrawCmd::Kind::Rect) continue;
        const bool unchanged =
            std::any_of(a.Commands().begin(), a.Commands().end(), [&](const DrawCmd& o) { return SameCmd(o, nb); });
        if (unchanged) continue;
        ++moved;
        // Row and height must match, but width is not compared, since a slat clipped at the belt's
        // end changes width. On a belt starting at 0, a slat from 2 to 8 moves to -1 to 5 and is
        // drawn from 0 to 5: only its right edge shows the 3 px.
        const bool shifted = std::any_of(a.Commands().begin(), a.Commands().end(), [&](const DrawCmd& o) {
            if (o.kind != DrawCmd::Kind::Rect || o.rect.y != nb.rect.y || o.rect.h != nb.rect.h) return false;
            const bool left = std::abs(nb.rect.x - (o.rect.x - 3)) < 1e-3f;
            const bool right = std::abs((nb.rect.x + nb.rect.w) - (o.rect.x + o.rect.w - 3)) < 1e-3f;
            return left || right;
        });
        EXPECT_TRUE(shifted) << "rect at x " << nb.rect.x << " w " << nb.rect.w;
    }
    // Keeps the loop from passing on a belt where nothing moved.
    EXPECT_GE(moved, 10);
}

TEST(TreadmillViewTest, MovesTheSameCanvasDistanceAtAnyWidth) {
    TreadmillScene wide({0, 0, TreadmillView::kDesignW * 2, TreadmillView::kDesignH * 2});
    wide.view->beltSpeed = 1.5f;
    wide.e.Step(0.05f);
    EXPECT_NEAR(wide.view->ScrollOffset(), 1.5f, 1e-4);  // 3 canvas px = 1.5 design px
}

TEST(TreadmillViewTest, OffsetStaysBoundedAndSurvivesBadSpeeds) {
    struct Case {
        float speed;
        int frames;
    };
    // 12 m/s is 8 px a frame, 160000 px in all, so the offset has to wrap many times. -3 runs the
    // belt backwards, and 1e30 gives a step far beyond what a float can resolve in pixels. -1e-7
    // is the rounding case: a tiny negative offset plus the spacing can round to the spacing
    // itself, which the strict upper bound forbids.
    for (const Case& c : {Case{12, 20000}, Case{-3, 777}, Case{1e30f, 3}, Case{-1e-7f, 5}}) {
        SCOPED_TRACE(c.speed);
        TreadmillScene s;
        s.view->beltSpeed = c.speed;
        for (int i = 0; i < c.frames; ++i) s.e.Step(1 / 60.f);
        EXPECT_GE(s.view->ScrollOffset(), 0);
        EXPECT_LT(s.view->ScrollOffset(), TreadmillView::kSlatSpacing);
    }
    TreadmillScene s;
    s.view->beltSpeed = 2;
    s.e.Step(0.1f);
    const float before = s.view->ScrollOffset();
    // A NaN that got into the offset would stay there in every later sum, so the frame must leave
    // it unchanged, and a normal speed afterwards must still give a finite value.
    s.view->beltSpeed = std::nanf("");
    s.e.Step(0.1f);
    EXPECT_FLOAT_EQ(s.view->ScrollOffset(), before);
    s.view->beltSpeed = 2;
    s.e.Step(0.1f);
    EXPECT_TRUE(std::isfinite(s.view->ScrollOffset()));
}

// ---- cat ----

struct CatScene {
    Engine e;
    SceneObject* obj = nullptr;
    SkeletonAnimation* anim = nullptr;
    Animator* animator = nullptr;

    // Registers the default skins before SetSkin names them. Tests that pass no skins dress the
    // cat later through Wear. Without an animator the pointer stays null and must not be used.
    explicit CatScene(const std::vector<std::string>& skins, bool withAnimator = true) {
        obj = e.CreateRoot("Cat", {0, 0, CatView::kDesignW, CatView::kDesignH});
        anim = obj->AddComponent<SkeletonAnimation>();
        CatView::AddDefaultSkins(anim->skeleton);
        anim->skeleton.SetSkin(skins);
        if (withAnimator) {
            animator = obj->AddComponent<Animator>();
            animator->AddState("Walk");
            animator->AddState("Jump");
        }
        obj->AddComponent<CatView>();
    }
    // A skin of single-slot attachments, to look at one part alone.
    void Wear(const std::vector<SkinAttachment>& parts) {
        // SetSkin is given this one name, so the skins chosen in the constructor no longer count
        // and only these parts are worn.
        anim->skeleton.AddSkin({"test/parts", parts});
        anim->skeleton.SetSkin({"test/parts"});
    }
    // The argument is a step, not a point in time: At(0.2f) followed by At(0.3f) on a new scene
    // shows it at 0.5 s.
    DrawList At(float trackSeconds) {
        e.Step(trackSeconds);
        return Render(e);
    }
};

TEST(CatViewTest, DefaultSkinsDressEachCat) {
    struct Case {
        int index;
        const char* skin;
        const char* suffix;
    };
    // Index 7 gets the skin of cat 0, though an odd index taken modulo 2 would give cat 1's.
    for (const Case& c :
         {Case{0, "skin/blossom", "orange"}, Case{1, "skin/harle", "grey"}, Case{7, "skin/blossom", "orange"}}) {
        SCOPED_TRACE(c.index);
        const std::vector<std::string> names = CatView::DefaultSkinNames(c.index);
        EXPECT_EQ(names, std::vector<std::string>{c.skin});
        Skeleton sk;
        CatView::AddDefaultSkins(sk);
        EXPECT_TRUE(sk.SetSkin(names));
        for (const char* slot : {"body", "head", "ears", "tail", "legs"})
            EXPECT_EQ(sk.AttachmentAt(slot), std::string(slot) + "-" + c.suffix);
        for (const char* slot : {"hood", "shirt", "mask"}) EXPECT_EQ(sk.AttachmentAt(slot), "");
    }
    Skeleton sk;
    CatView::AddDefaultSkins(sk);
    for (const char* s : {"hood/red", "hood/blue", "shirt/stripes", "shirt/green", "mask/hero", "mask/glasses"})
        EXPECT_TRUE(sk.HasSkin(s)) << s;
    // An equipment skin touches only its own slot.
    ASSERT_TRUE(sk.SetSkin({"skin/harle", "shirt/green"}));
    EXPECT_EQ(sk.AttachmentAt("shirt"), "shirt-green");
    EXPECT_EQ(sk.AttachmentAt("body"), "body-grey");
}

// The cat drawn with the window's code; the scene's rect (0, 0, 240, 200) is its design space.
struct CatPicture {
    std::vector<Color> px;
    bool drawn = false;
    std::string error;
    // Pixels are stored row by row, 240 to a row: (10, 2) is index 2 * 240 + 10 = 490. There is no
    // bounds check, so px must have been filled.
    Color At(int x, int y) const { return px[static_cast<size_t>(y) * 240 + static_cast<size_t>(x)]; }
};

CatPicture Picture(CatScene& s) {
    CatPicture pic;
    std::string err;
    auto r = OffscreenRenderer::Create(&err);
    EXPECT_TRUE(r) << err;
    if (!r) return pic;
    r->Painter().SetClearColor(Color(0, 0, 0));
    // At steps the scene, so taking a picture also moves time on; two pictures are comparable when
    // both scenes have had the same steps.
    pic.drawn = r->Render(s.At(1 / 60.f), &err);
    pic.error = r->Painter().LastError();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 240; ++x) pic.px.push_back(r->PixelAt(x, y));
    return pic;
}

// Pixels that differ inside and outside an area.
struct Change {
    int inside = 0, outside = 0;
};

// Callers that pass an empty area read `outside` as the number of all differing pixels, relying on
// an empty rect to contain none.
Change Compare(const CatPicture& a, const CatPicture& b, RectF area) {
    Change c;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 240; ++x) {
            if (a.At(x, y) == b.At(x, y)) continue;
            if (area.Contains({static_cast<float>(x), static_cast<float>(y)})) ++c.inside;
            else ++c.outside;
        }
    return c;
}

// Where a slot's pieces go in the authored pose, a little generous for the idle bob.
RectF SlotArea(const std::string& slot) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const CatPiece& p : CatArt::Shared().pieces) {
        if (p.slot != slot) continue;
        x0 = std::min(x0, p.box.x);
        y0 = std::min(y0, p.box.y);
        x1 = std::max(x1, p.box.x + p.box.w);
        y1 = std::max(y1, p.box.y + p.box.h);
    }
    // Two pixels are added on each side: boxes spanning x 10 to 50 give x 8 and width 44.
    return {x0 - 2, y0 - 2, x1 - x0 + 4, y1 - y0 + 4};
}

TEST(CatViewTest, AWornPieceChangesThePictureInItsOwnPlaceOnly) {
    const char* pieces[] = {"hood/red", "hood/blue", "shirt/stripes", "shirt/green", "mask/hero", "mask/glasses"};
    for (int cat = 0; cat < 2; ++cat) {
        CatScene bare(CatView::DefaultSkinNames(cat));
        const CatPicture plain = Picture(bare);
        ASSERT_TRUE(plain.drawn) << plain.error;
        for (const char* skin : pieces) {
            SCOPED_TRACE(std::string(skin) + " on cat " + std::to_string(cat));
            std::vector<std::string> skins = CatView::DefaultSkinNames(cat);
            skins.push_back(skin);
            // Built anew for each piece, so the plain and the dressed cat are at the same moment
            // of the idle bob and differ only by the piece.
            CatScene worn(skins);
            const CatPicture dressed = Picture(worn);
            ASSERT_TRUE(dressed.drawn) << dressed.error;
            const std::string slot = std::string(skin).substr(0, std::string(skin).find('/'));
            const Change c = Compare(plain, dressed, SlotArea(slot));
            EXPECT_GT(c.inside, 300);
            EXPECT_EQ(c.outside, 0);
        }
    }
}

TEST(CatViewTest, ALaterSkinWinsItsSlot) {
    CatScene both({"skin/blossom", "hood/red", "hood/blue"}), blue({"skin/blossom", "hood/blue"});
    CatScene red({"skin/blossom", "hood/red"});
    const CatPicture a = Picture(both), b = Picture(blue), c = Picture(red);
    ASSERT_TRUE(a.drawn && b.drawn && c.drawn) << a.error;
    // No difference at all from blue alone means no trace of the red hood; the next check shows
    // that the two hoods can be told apart.
    EXPECT_EQ(Compare(a, b, {}).outside, 0);
    EXPECT_GT(Compare(a, c, {}).outside, 300);
}

TEST(CatViewTest, APieceWithoutItsPictureDrawsNothing) {
    std::vector<SkinAttachment> parts = {
        {"head", "head-orange"}, {"ears", "ears-orange"}, {"tail", "tail-orange"}, {"legs", "legs-orange"}};
    CatScene without({});
    without.Wear(parts);
    parts.push_back({"body", "body-plaid"});  // no such file
    CatScene missing({});
    missing.Wear(parts);
    const CatPicture a = Picture(without), b = Picture(missing);
    ASSERT_TRUE(a.drawn) << a.error;
    EXPECT_FALSE(b.drawn);
    EXPECT_NE(b.error.find("cat/body/body-plaid.svg"), std::string::npos) << b.error;
    EXPECT_EQ(Compare(a, b, {}).outside, 0);
}

// Largest distance any leg piece's far end moved between two frames.
float LegTravel(float blend) {
    CatScene s({});
    // Only legs are worn, so the Art pieces measured below are leg parts.
    s.Wear({{"legs", "legs-orange"}});
    s.animator->SetFloat("BlendRun", blend);
    const DrawList a = s.At(1 / 60.f);
    const DrawList b = s.At(0.125f);  // a quarter stride later
    float most = 0;
    int pieces = 0;
    EXPECT_EQ(a.Commands().size(), b.Commands().size());
    for (size_t i = 0; i < std::min(a.Commands().size(), b.Commands().size()); ++i) {
        const DrawCmd &pa = a.Commands()[i], &pb = b.Commands()[i];
        if (pa.kind != DrawCmd::Kind::Art) continue;
        ++pieces;
        const Vec2 d = FarEnd(pa) - FarEnd(pb);
        most = std::max(most, std::sqrt(d.x * d.x + d.y * d.y));
    }
    // Also shows that a travel near 0 comes from legs at rest, not from finding no pieces.
    EXPECT_GE(pieces, 8);  // upper and lower part of four legs
    return most;
}

TEST(CatViewTest, LegsSwingWhenRunningAndStayPutWhenIdle) {
    EXPECT_GT(LegTravel(1), 10);
    EXPECT_LT(LegTravel(0), 0.01f);
    EXPECT_GT(LegTravel(0.5f), 3);
}

TEST(CatViewTest, LegCycleFollowsTrackTimeAndItsScale) {
    // A stopped track (time scale 0) freezes a full-speed run.
    CatScene s({});
    s.Wear({{"legs", "legs-orange"}});
    s.animator->SetFloat("BlendRun", 1);
    s.anim->skeleton.timeScale = 0;
    const DrawList a = s.At(1 / 60.f);
    EXPECT_TRUE(SameList(a, s.At(0.125f)));
    // One full stride later (at 2 strides/s) the legs are back where they were.
    s.anim->skeleton.timeScale = 1;
    const DrawList start = s.At(0.125f);
    // The track goes from 0.125 s to 0.625 s, a quarter stride to one and a quarter. Adding float
    // times leaves small errors, hence the tolerances below.
    const DrawList later = s.At(1 / CatView::kStridesPerSecond);
    ASSERT_EQ(start.Commands().size(), later.Commands().size());
    int turned = 0;
    for (size_t i = 0; i < start.Commands().size(); ++i) {
        const DrawCmd &x = start.Commands()[i], &y = later.Commands()[i];
        EXPECT_NEAR(x.rect.x, y.rect.x, 0.05f);
        EXPECT_NEAR(x.rect.y, y.rect.y, 0.05f);
        EXPECT_NEAR(x.angle, y.angle, 0.05f);
        // Legs hanging straight would match themselves at any time, so some must be visibly turned
        // at this phase.
        turned += std::abs(x.angle) > 1 ? 1 : 0;
    }
    EXPECT_GE(turned, 4) << "a running leg is turned away from straight down";
}

float BodyTop(const DrawList& dl) {
    for (const DrawCmd& d : dl.Commands())
        if (d.kind == DrawCmd::Kind::Art && d.text == "cat/body/body-orange") return d.rect.y;
    ADD_FAILURE() << "no body piece";
    return 0;
}

TEST(CatViewTest, JumpRaisesTheBodyForItsFirstPartOnly) {
    CatScene still({});
    still.Wear({{"body", "body-orange"}});
    still.animator->SetFloat("BlendRun", 1);
    still.anim->skeleton.timeScale = 0;  // no running bob: only the jump moves the body
    const float ground = BodyTop(still.At(0.2f));

    CatScene s({});
    s.Wear({{"body", "body-orange"}});
    s.animator->SetFloat("BlendRun", 1);
    s.anim->skeleton.timeScale = 0;
    s.animator->Play("Jump");
    // Smaller y is higher, so the body is more than 20 px above the ground. The track is stopped,
    // so the jump has to advance without track time.
    EXPECT_LT(BodyTop(s.At(0.2f)), ground - 20);   // top of the arc
    EXPECT_FLOAT_EQ(BodyTop(s.At(0.3f)), ground);  // 0.5 s in: landed
    s.animator->Play("Walk");
    EXPECT_FLOAT_EQ(BodyTop(s.At(0.1f)), ground);
}

TEST(CatViewTest, SuperRunAddsAnAuraBehindAnUnchangedCat) {
    CatScene plain({"skin/blossom"});
    plain.animator->SetFloat("BlendRun", 1);
    CatScene super({"skin/blossom"});
    super.animator->SetFloat("BlendRun", 1);
    super.animator->SetBool("SuperRun", true);
    const DrawList a = plain.At(0.3f), b = super.At(0.3f);
    // Must hold before the subtraction, since unsigned sizes would wrap.
    ASSERT_GT(b.Commands().size(), a.Commands().size());
    const size_t extra = b.Commands().size() - a.Commands().size();
    // The aura's commands come first and are thus drawn behind; command i of the plain cat must
    // reappear unchanged at i + extra.
    for (size_t i = 0; i < a.Commands().size(); ++i)
        EXPECT_TRUE(SameCmd(a.Commands()[i], b.Commands()[i + extra])) << i;
}

TEST(CatViewTest, WithoutAnAnimatorTheCatStandsInItsRect) {
    CatScene s({"skin/harle", "hood/blue", "shirt/stripes", "mask/glasses"}, false);
    // The scale is the smaller of 480 / 240 = 2 and 300 / 200 = 1.5. At 1.5 the design is 360
    // wide, leaving 60 on each side, and its bottom is at 300 + 300 = 600.
    s.obj->rect = {100, 300, 480, 300};  // wider than the design: centred, feet on the bottom
    const DrawList a = s.At(1 / 60.f);
    const RectF b = Bounds(a);
    EXPECT_TRUE(Inside(b, s.obj->rect, 2)) << b.x << "," << b.y << " " << b.w << "x" << b.h;
    EXPECT_NEAR(b.y + b.h, 600, 12);                      // stands on the bottom edge
    EXPECT_NEAR(b.x + b.w * 0.5f, 100 + 480 * 0.5f, 40);  // roughly centred across
    EXPECT_GT(b.h, 200);                                  // scaled up 1.5x from 200 tall
}

// ---- hint and icons ----

TEST(TapHintViewTest, PulsesOnUnscaledTimeAndRepeats) {
    Engine e;
    SceneObject* o = e.CreateRoot("Hint", {50, 60, TapHintView::kDesignW, TapHintView::kDesignH});
    TapHintView* hint = o->AddComponent<TapHintView>();
    e.time().timeScale = 0;  // paused game: the hint still pulses
    e.Step(0.25f);
    const DrawList a = Render(e);
    ASSERT_FALSE(a.Commands().empty());
    EXPECT_TRUE(Inside(Bounds(a), o->rect));
    e.Step(0.3f);
    const DrawList b = Render(e);
    EXPECT_FALSE(SameList(a, b));
    EXPECT_TRUE(Inside(Bounds(b), o->rect));
    // Back in phase after the rest of a whole pulse period.
    e.Step(1 / hint->pulsesPerSecond - 0.3f);
    // 0.25 s plus 0.3 s plus the period less 0.3 s puts this frame one whole period after the
    // first.
    const DrawList c = Render(e);
    ASSERT_EQ(c.Commands().size(), a.Commands().size());
    for (size_t i = 0; i < a.Commands().size(); ++i) {
        EXPECT_NEAR(c.Commands()[i].rect.y, a.Commands()[i].rect.y, 0.05f);
        EXPECT_NEAR(c.Commands()[i].color.a, a.Commands()[i].color.a, 2);
    }
}

TEST(BurstIconViewTest, EachKindDrawsItsOwnIconInsideItsRect) {
    auto draw = [](const std::string& kind, RectF rect) {
        Engine e;
        e.CreateRoot("Icon", rect)->AddComponent<BurstIconView>()->kind = kind;
        e.Step(1 / 60.f);
        return Render(e);
    };
    const RectF rect{30, 40, 64, 48};  // not square: the icon keeps its shape and stays inside
    std::vector<std::vector<Color>> palettes;
    for (const char* kind : {"gold", "exp", "diamond"}) {
        SCOPED_TRACE(kind);
        const DrawList dl = draw(kind, rect);
        // Also guarantees the first colour that is read from each palette at the end.
        ASSERT_GE(dl.Commands().size(), 3u);
        EXPECT_TRUE(Inside(Bounds(dl), rect));
        EXPECT_GT(Bounds(dl).h, 40);  // fills the short side
        std::vector<Color> colors;
        for (const DrawCmd& d : dl.Commands()) colors.push_back(d.color);
        palettes.push_back(colors);
    }
    // No two icons share their main (first) colour.
    EXPECT_NE(palettes[0][0], palettes[1][0]);
    EXPECT_NE(palettes[1][0], palettes[2][0]);
    EXPECT_NE(palettes[0][0], palettes[2][0]);
    // An unknown kind and a rect of zero width both draw nothing.
    EXPECT_TRUE(draw("coins", rect).Commands().empty());
    EXPECT_TRUE(draw("gold", {0, 0, 0, 50}).Commands().empty());
}

}  // namespace
}  // namespace zt
