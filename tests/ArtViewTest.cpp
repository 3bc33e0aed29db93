#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/BurstIconView.hpp"
#include "content/CatView.hpp"
#include "content/RoomBackgroundView.hpp"
#include "content/TapHintView.hpp"
#include "content/TreadmillView.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/CanvasGroup.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Image.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"

namespace zt {
namespace {

DrawList Render(Engine& e) {
    DrawList dl;
    e.BuildDrawList(dl);
    return dl;
}

bool SameCmd(const DrawCmd& a, const DrawCmd& b) {
    return a.kind == b.kind && a.color == b.color && a.rect.x == b.rect.x && a.rect.y == b.rect.y &&
           a.rect.w == b.rect.w && a.rect.h == b.rect.h && a.points == b.points && a.width == b.width &&
           a.radius == b.radius;
}

bool SameList(const DrawList& a, const DrawList& b) {
    if (a.Commands().size() != b.Commands().size()) return false;
    for (size_t i = 0; i < a.Commands().size(); ++i)
        if (!SameCmd(a.Commands()[i], b.Commands()[i])) return false;
    return true;
}

bool HasColor(const DrawList& dl, Color c) {
    return std::any_of(dl.Commands().begin(), dl.Commands().end(), [&](const DrawCmd& d) { return d.color == c; });
}

// Bounding box of everything drawn (line widths and corner radii ignored).
RectF Bounds(const DrawList& dl) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    auto add = [&](Vec2 p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    };
    for (const DrawCmd& d : dl.Commands()) {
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

TEST(RoomBackgroundViewTest, ThreeDistinctRoomsFillTheirRect) {
    const std::vector<std::string> rooms = {"Background 1", "Background 2", "Background 3"};
    std::vector<DrawList> lists;
    for (const std::string& r : rooms) {
        SCOPED_TRACE(r);
        lists.push_back(DrawRoom(r));
        const DrawList& dl = lists.back();
        ASSERT_GT(dl.Commands().size(), 30u);
        // The first shape starts the wall at the top-left corner and the room reaches every edge.
        EXPECT_FLOAT_EQ(dl.Commands()[0].rect.x, 0);
        EXPECT_FLOAT_EQ(dl.Commands()[0].rect.y, 0);
        const RectF b = Bounds(dl);
        EXPECT_LE(b.x, 0.01f);
        EXPECT_LE(b.y, 0.01f);
        EXPECT_GE(b.x + b.w, 719.99f);
        EXPECT_GE(b.y + b.h, 1279.99f);
    }
    const Color c1 = lists[0].Commands()[0].color, c2 = lists[1].Commands()[0].color, c3 = lists[2].Commands()[0].color;
    EXPECT_NE(c1, c2);
    EXPECT_NE(c2, c3);
    EXPECT_NE(c1, c3);
    // The loft is the dark one.
    auto luma = [](Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    EXPECT_LT(luma(c2), 100);
    EXPECT_GT(luma(c1), 180);
    EXPECT_GT(luma(c3), 180);
}

TEST(RoomBackgroundViewTest, UnknownOrMissingSpriteShowsTheLivingRoom) {
    const DrawList living = DrawRoom("Background 1");
    for (const std::string& name : {std::string(), std::string("Background 4"), std::string("background 2")}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(SameList(DrawRoom(name), living));
    }
    // No Image on the object at all.
    Engine e;
    e.CreateRoot("Room")->AddComponent<RoomBackgroundView>();
    e.Step(1 / 60.f);
    EXPECT_TRUE(SameList(Render(e), living));
}

TEST(RoomBackgroundViewTest, ScalesIntoASmallerRectAndFadesWithTheGroup) {
    const DrawList full = DrawRoom("Background 2");
    const RectF half{10, 20, 360, 640};
    const DrawList small = DrawRoom("Background 2", half, 0.5f);
    ASSERT_EQ(small.Commands().size(), full.Commands().size());
    for (size_t i = 0; i < full.Commands().size(); ++i) {
        const DrawCmd &a = full.Commands()[i], &b = small.Commands()[i];
        ASSERT_EQ(a.kind, b.kind);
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
        const bool shifted = std::any_of(a.Commands().begin(), a.Commands().end(), [&](const DrawCmd& o) {
            if (o.kind != DrawCmd::Kind::Rect || o.rect.y != nb.rect.y || o.rect.h != nb.rect.h) return false;
            const bool left = std::abs(nb.rect.x - (o.rect.x - 3)) < 1e-3f;
            const bool right = std::abs((nb.rect.x + nb.rect.w) - (o.rect.x + o.rect.w - 3)) < 1e-3f;
            return left || right;
        });
        EXPECT_TRUE(shifted) << "rect at x " << nb.rect.x << " w " << nb.rect.w;
    }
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
        anim->skeleton.AddSkin({"test/parts", parts});
        anim->skeleton.SetSkin({"test/parts"});
    }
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

TEST(CatViewTest, WornPiecesShowInTheirColourOnlyWhenWorn) {
    struct Case {
        const char* skin;
        const char* attachment;
    };
    const Case pieces[] = {{"hood/red", "hood-red"},           {"hood/blue", "hood-blue"},
                           {"shirt/stripes", "shirt-stripes"}, {"shirt/green", "shirt-green"},
                           {"mask/hero", "mask-hero"},         {"mask/glasses", "mask-glasses"}};
    for (int cat = 0; cat < 2; ++cat) {
        CatScene bare(CatView::DefaultSkinNames(cat));
        const DrawList plain = bare.At(1 / 60.f);
        for (const Case& p : pieces) {
            SCOPED_TRACE(std::string(p.skin) + " on cat " + std::to_string(cat));
            std::vector<std::string> skins = CatView::DefaultSkinNames(cat);
            skins.push_back(p.skin);
            CatScene worn(skins);
            const Color c = CatView::AttachmentColor(p.attachment);
            EXPECT_TRUE(HasColor(worn.At(1 / 60.f), c));
            EXPECT_FALSE(HasColor(plain, c));
        }
    }
    // A later skin in the same slot replaces the earlier piece.
    CatScene swapped({"skin/blossom", "hood/red", "hood/blue"});
    const DrawList dl = swapped.At(1 / 60.f);
    EXPECT_TRUE(HasColor(dl, CatView::AttachmentColor("hood-blue")));
    EXPECT_FALSE(HasColor(dl, CatView::AttachmentColor("hood-red")));
}

TEST(CatViewTest, ColoursComeFromTheNameSuffix) {
    EXPECT_EQ(CatView::AttachmentColor("hood-red"), CatView::AttachmentColor("shirt-red"));
    EXPECT_NE(CatView::AttachmentColor("body-orange"), CatView::AttachmentColor("body-grey"));
    for (const char* odd : {"body-plaid", "body", "", "body-", "red"})
        EXPECT_EQ(CatView::AttachmentColor(odd), CatView::NeutralColor()) << odd;

    CatScene s({});
    s.Wear({{"body", "body-plaid"}});
    const DrawList dl = s.At(1 / 60.f);
    EXPECT_TRUE(HasColor(dl, CatView::NeutralColor()));
}

TEST(CatViewTest, EmptySlotsDrawNothing) {
    CatScene none({});
    EXPECT_TRUE(none.At(1 / 60.f).Commands().empty());
    CatScene blank({});
    blank.Wear({{"body", ""}, {"head", ""}});
    EXPECT_TRUE(blank.At(1 / 60.f).Commands().empty());
    Engine e;
    e.CreateRoot("NoSkeleton", {0, 0, 240, 200})->AddComponent<CatView>();
    e.Step(1 / 60.f);
    EXPECT_TRUE(Render(e).Commands().empty());
    // Only a tail: far fewer shapes than the whole cat, and none in the body's colour.
    CatScene tail({});
    tail.Wear({{"tail", "tail-orange"}});
    CatScene whole({"skin/blossom"});
    const DrawList t = tail.At(1 / 60.f), w = whole.At(1 / 60.f);
    EXPECT_FALSE(t.Commands().empty());
    EXPECT_LT(t.Commands().size() * 3, w.Commands().size());
}

// Largest distance any leg polygon point moved between two frames.
float LegTravel(float blend) {
    CatScene s({});
    s.Wear({{"legs", "legs-orange"}});
    s.animator->SetFloat("BlendRun", blend);
    const DrawList a = s.At(1 / 60.f);
    const DrawList b = s.At(0.125f);  // a quarter stride later
    float most = 0;
    int polys = 0;
    EXPECT_EQ(a.Commands().size(), b.Commands().size());
    for (size_t i = 0; i < std::min(a.Commands().size(), b.Commands().size()); ++i) {
        const DrawCmd &pa = a.Commands()[i], &pb = b.Commands()[i];
        if (pa.kind != DrawCmd::Kind::Polygon) continue;
        ++polys;
        EXPECT_EQ(pa.points.size(), pb.points.size());
        for (size_t k = 0; k < std::min(pa.points.size(), pb.points.size()); ++k) {
            const Vec2 d = pa.points[k] - pb.points[k];
            most = std::max(most, std::sqrt(d.x * d.x + d.y * d.y));
        }
    }
    EXPECT_GE(polys, 4);  // upper and lower part of four legs at least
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
    const DrawList later = s.At(1 / CatView::kStridesPerSecond);
    ASSERT_EQ(start.Commands().size(), later.Commands().size());
    for (size_t i = 0; i < start.Commands().size(); ++i)
        for (size_t k = 0; k < start.Commands()[i].points.size(); ++k) {
            EXPECT_NEAR(start.Commands()[i].points[k].x, later.Commands()[i].points[k].x, 0.05f);
            EXPECT_NEAR(start.Commands()[i].points[k].y, later.Commands()[i].points[k].y, 0.05f);
        }
}

float BodyTop(const DrawList& dl) {
    const Color body = CatView::AttachmentColor("body-orange");
    for (const DrawCmd& d : dl.Commands())
        if (d.kind == DrawCmd::Kind::Ellipse && d.color == body) return d.rect.y;
    ADD_FAILURE() << "no body ellipse";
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
    ASSERT_GT(b.Commands().size(), a.Commands().size());
    const size_t extra = b.Commands().size() - a.Commands().size();
    for (size_t i = 0; i < a.Commands().size(); ++i)
        EXPECT_TRUE(SameCmd(a.Commands()[i], b.Commands()[i + extra])) << i;
}

TEST(CatViewTest, WithoutAnAnimatorTheCatStandsInItsRect) {
    CatScene s({"skin/harle", "hood/blue", "shirt/stripes", "mask/glasses"}, false);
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
    EXPECT_TRUE(draw("coins", rect).Commands().empty());
    EXPECT_TRUE(draw("gold", {0, 0, 0, 50}).Commands().empty());
}

}  // namespace
}  // namespace zt
