/*
 * Draws short DrawLists into an off-screen image and checks the result by single pixels or by the
 * bounding box of everything that differs from the background. Most shape and text tests go
 * through the fixture's Render, which clears to grey first, and text tests measure the Ink that
 * TextInk returns. Letterbox arithmetic is tested without drawing, while tests that need another
 * output size or a small text cache build their own renderer. Expected positions are canvas units,
 * which equal pixels at 720 x 1280 and must be scaled for other sizes.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine/DrawList.hpp"
#include "platform/sdl/Letterbox.hpp"
#include "platform/sdl/OffscreenRenderer.hpp"
#include "platform/sdl/SdlRenderer.hpp"

#include "tests/support/OffscreenFixture.hpp"

namespace zt {
namespace {

// Any two of these colours differ by at least 170 in some channel, so a small matching tolerance
// cannot take one for another. Keep that distance when adding a colour.
const Color kBg(30, 30, 30);
const Color kRed(220, 20, 20);
const Color kGreen(20, 200, 40);
const Color kBlue(30, 60, 230);
const Color kYellow(240, 220, 10);
const Color kMagenta(210, 30, 200);

// Compares channel by channel and ignores alpha, so a pixel with the right colour but another
// alpha still matches.
bool Near(Color a, Color b, int tol = 3) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

std::string Str(Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// Bounding box with inclusive edges: ink from x 10 to 19 has its centre at 14.5. The starting
// values lie outside any image, so the first pixel found sets all four edges. With no ink the
// centres are meaningless, so check count before relying on them; Height returns 0 in that case.
struct Ink {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    int count = 0;
    float CenterX() const { return static_cast<float>(minX + maxX) * 0.5f; }
    float CenterY() const { return static_cast<float>(minY + maxY) * 0.5f; }
    int Height() const { return count ? maxY - minY + 1 : 0; }
};

// Pixels inside `region` that differ from `bg`.
Ink InkIn(const OffscreenRenderer& r, SDL_Rect region, Color bg) {
    Ink ink;
    // The region is clipped to the output, so callers may pass one that sticks out past an edge.
    for (int y = std::max(0, region.y); y < std::min(r.Height(), region.y + region.h); ++y)
        for (int x = std::max(0, region.x); x < std::min(r.Width(), region.x + region.w); ++x) {
            // The tolerance is wider than Near's default, so a faint antialiased fringe is not
            // counted as ink.
            if (Near(r.PixelAt(x, y), bg, 8)) continue;
            ++ink.count;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxY = std::max(ink.maxY, y);
        }
    return ink;
}

class SdlRenderTest : public test::OffscreenFixture {
protected:
    // Draws `list` over the grey background.
    void Render(const DrawList& list) {
        // Set again before every draw, because InkIn and the probes compare against exactly this
        // colour. A failed assertion below ends this helper, not the test that called it.
        off_->Painter().SetClearColor(kBg);
        std::string err;
        ASSERT_TRUE(off_->Render(list, &err)) << err;
    }
    Ink TextInk(const std::string& text, RectF box, float size, TextAlign align = TextAlign::Center,
                bool bold = false) {
        DrawList l;
        l.Text(box, text, size, Color(255, 255, 255), align, bold);
        Render(l);
        // Measures the whole canvas rather than the box, so text that spills out of its box shows
        // up in the result.
        return InkIn(*off_, SDL_Rect{0, 0, 720, 1280}, kBg);
    }
};

TEST_F(SdlRenderTest, ShapesFillTheirInsideAndNothingElse) {
    DrawList l;
    l.Rect({50, 50, 200, 100}, kRed);
    l.Rect({300, 50, 200, 100}, kGreen, 40);
    l.Ellipse({50, 200, 200, 100}, kBlue);
    l.Polygon({{300, 200}, {500, 200}, {300, 400}}, kYellow);
    l.Line({50, 500}, {650, 500}, 20, kMagenta);
    l.Line({50, 600}, {250, 800}, 10, kMagenta);
    l.Circle({600, 300}, 50, kRed);
    Render(l);

    // The outside probes follow from geometry. The rounded corner at (304, 54) is about 51 from
    // the arc's centre (340, 90), beyond the radius of 40. The diagonal passes through (160, 710),
    // so (160, 690) is about 14 from it, beyond the half width of 5. The triangle's long side is x
    // + y = 700, which (480, 380) exceeds.
    struct Probe {
        int x, y;
        Color want;
        const char* what;
    } probes[] = {
        {150, 100, kRed, "rect interior"},
        {50, 50, kRed, "rect top-left pixel"},
        {249, 149, kRed, "rect bottom-right pixel"},
        {250, 100, kBg, "just right of rect"},
        {150, 150, kBg, "just below rect"},
        {400, 100, kGreen, "rounded rect centre"},
        {400, 52, kGreen, "rounded rect top edge middle"},
        {302, 100, kGreen, "rounded rect left edge middle"},
        {304, 54, kBg, "rounded rect cut corner"},
        {496, 146, kBg, "rounded rect cut corner (bottom right)"},
        {150, 250, kBlue, "ellipse centre"},
        {54, 250, kBlue, "ellipse near left extreme"},
        {52, 202, kBg, "ellipse bounding-box corner"},
        {246, 296, kBg, "ellipse bounding-box far corner"},
        {320, 220, kYellow, "triangle inside"},
        {480, 380, kBg, "triangle's other half"},
        {350, 500, kMagenta, "thick line centre"},
        {350, 492, kMagenta, "thick line within half width"},
        {350, 514, kBg, "thick line beyond half width"},
        {150, 700, kMagenta, "diagonal line on its axis"},
        {160, 690, kBg, "diagonal line off its axis"},
        {600, 300, kRed, "circle centre"},
        {560, 260, kBg, "circle box corner"},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(Near(off_->PixelAt(p.x, p.y), p.want))
            << p.what << " at " << p.x << "," << p.y << " is " << Str(off_->PixelAt(p.x, p.y));
}

TEST_F(SdlRenderTest, AlphaBlendsOverWhatIsBelow) {
    DrawList l;
    l.Rect({0, 0, 100, 100}, Color(0, 0, 0));
    l.Rect({0, 0, 100, 100}, Color(255, 255, 255, 128));
    l.Rect({200, 0, 100, 100}, Color(255, 0, 0, 0));  // fully transparent: no trace
    l.Ellipse({400, 0, 100, 100}, Color(0, 0, 255));
    // Overlapping shapes in one list blend in the order they were added: half-transparent red over
    // opaque blue gives about 128 red and 127 blue.
    l.Ellipse({400, 0, 100, 100}, Color(255, 0, 0, 128));
    Render(l);
    const Color half = off_->PixelAt(50, 50);
    EXPECT_NEAR(half.r, 128, 3) << Str(half);
    EXPECT_TRUE(Near(off_->PixelAt(250, 50), kBg)) << Str(off_->PixelAt(250, 50));
    const Color mix = off_->PixelAt(450, 50);
    EXPECT_NEAR(mix.r, 128, 3) << Str(mix);
    EXPECT_NEAR(mix.b, 127, 3) << Str(mix);
}

TEST_F(SdlRenderTest, BigAndSmallRectsCoverTheSamePixels) {
    // Big plain rects are filled and small ones drawn as triangles. On whole pixels both cover
    // exactly their box; at fractional edges the software rasteriser's own rounding may put an
    // edge one pixel off the pixel-centre rule the fill uses, never more, so a rect growing
    // past the threshold moves by a pixel at most.
    struct Case {
        RectF rect;
        // A pixel belongs to the rect when its centre does. For y 20.6 and height 180.5 the rect
        // ends at 201.1, so row 20 (centre 20.5) is out, row 21 is the first and row 200 (centre
        // 200.5) the last.
        int firstX, lastX, firstY, lastY;  // by pixel centres
        // Largest distance in pixels that an edge may be off; whole-pixel rects get none.
        int slack;
    } cases[] = {
        {{10, 20, 300, 180}, 10, 309, 20, 199, 0},              // filled
        {{10, 400, 20, 20}, 10, 29, 400, 419, 0},               // triangles
        {{400.4f, 20.6f, 200.2f, 180.5f}, 400, 600, 21, 200, 1},  // filled
        {{400.4f, 400.6f, 20.2f, 20.5f}, 400, 420, 401, 420, 1},  // triangles
    };
    DrawList l;
    for (const Case& c : cases) l.Rect(c.rect, kRed);
    Render(l);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.x << "," << c.rect.y << " " << c.rect.w << "x" << c.rect.h);
        // Looks about 4 pixels past the box on each side, enough to catch an edge that is too far
        // out without reaching the other rects in the same image.
        const Ink ink = InkIn(*off_, SDL_Rect{static_cast<int>(c.rect.x) - 4, static_cast<int>(c.rect.y) - 4,
                                              static_cast<int>(c.rect.w) + 8, static_cast<int>(c.rect.h) + 8},
                              kBg);
        EXPECT_LE(std::abs(ink.minX - c.firstX), c.slack);
        EXPECT_LE(std::abs(ink.maxX - c.lastX), c.slack);
        EXPECT_LE(std::abs(ink.minY - c.firstY), c.slack);
        EXPECT_LE(std::abs(ink.maxY - c.lastY), c.slack);
    }
}

TEST_F(SdlRenderTest, RadiusIsClampedToHalfTheShortSide) {
    DrawList l;
    // The radius is cut to 50, half the height, so the left cap is centred on (150, 150). The
    // point (110, 150) is 40 from it and filled, while (104, 104) is about 65 away and stays
    // empty.
    l.Rect({100, 100, 400, 100}, kGreen, 1000);  // becomes a pill
    Render(l);
    EXPECT_TRUE(Near(off_->PixelAt(300, 150), kGreen));
    EXPECT_TRUE(Near(off_->PixelAt(110, 150), kGreen)) << "pill's left cap";
    EXPECT_TRUE(Near(off_->PixelAt(104, 104), kBg)) << "pill's corner stays empty";
    EXPECT_TRUE(Near(off_->PixelAt(496, 196), kBg));
}

TEST_F(SdlRenderTest, DegenerateCommandsDrawNothing) {
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        DrawList list;
    };
    // The size must match the number of cases filled in below, since the loop runs over the whole
    // array.
    Case cases[8];
    cases[0].what = "NaN rect";
    cases[0].list.Rect({nan, 10, 100, 100}, kRed);
    cases[1].what = "negative size";
    cases[1].list.Rect({100, 100, -50, 50}, kRed);
    cases[2].what = "two-point polygon";
    cases[2].list.Polygon({{10, 10}, {300, 300}}, kRed);
    cases[3].what = "zero-length line";
    cases[3].list.Line({100, 100}, {100, 100}, 30, kRed);
    cases[4].what = "empty text";
    cases[4].list.Text({0, 0, 720, 100}, "", 30, kRed);
    cases[5].what = "zero font size";
    cases[5].list.Text({0, 0, 720, 100}, "hello", 0, kRed);
    cases[6].what = "infinite ellipse";
    cases[6].list.Ellipse({0, 0, INFINITY, 100}, kRed);
    cases[7].what = "NaN polygon point";
    cases[7].list.Polygon({{10, 10}, {300, nan}, {10, 300}}, kRed);
    for (const Case& c : cases) {
        // Each list is drawn alone, so stray ink can be traced to its case. Render also asserts
        // success: a degenerate command is skipped, not reported as an error.
        Render(c.list);
        EXPECT_EQ(InkIn(*off_, SDL_Rect{0, 0, 720, 1280}, kBg).count, 0) << c.what;
    }
}

TEST(LetterboxTest, ScreenToCanvasUndoesCanvasToScreen) {
    // The list includes a zero-sized window, for which the mapping must still be invertible. The
    // points include one outside the canvas, as a click on the bars would give.
    const int sizes[][2] = {{720, 1280}, {450, 800}, {1000, 1000}, {1920, 1080}, {300, 1280}, {1, 1}, {0, 0}};
    const Vec2 points[] = {{0, 0}, {360, 640}, {719.5f, 1279.5f}, {12.25f, 900}, {-40, 1400}};
    for (auto& s : sizes) {
        const Letterbox lb = Letterbox::Fit(s[0], s[1]);
        for (Vec2 p : points) {
            const Vec2 q = lb.ScreenToCanvas(lb.CanvasToScreen(p));
            EXPECT_NEAR(q.x, p.x, 1e-3) << s[0] << "x" << s[1];
            EXPECT_NEAR(q.y, p.y, 1e-3) << s[0] << "x" << s[1];
        }
    }
}

TEST(LetterboxTest, FitsAndCentres) {
    // The scale is the smaller of w / 720 and h / 1280, and the space left over is split evenly.
    // For 1000 x 1000 that is 0.78125, so the canvas is 562.5 wide and starts at (1000 - 562.5) /
    // 2 = 218.75.
    struct Case {
        int w, h;
        RectF viewport;
    } cases[] = {
        {720, 1280, {0, 0, 720, 1280}},
        {450, 800, {0, 0, 450, 800}},
        {1000, 1000, {218.75f, 0, 562.5f, 1000}},  // bars left and right
        {720, 2000, {0, 360, 720, 1280}},          // bars top and bottom
        {0, 0, {0, 0, 720, 1280}},                 // minimised: identity, no division by zero
    };
    for (const Case& c : cases) {
        const RectF v = Letterbox::Fit(c.w, c.h).Viewport();
        EXPECT_NEAR(v.x, c.viewport.x, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(v.y, c.viewport.y, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(v.w, c.viewport.w, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(v.h, c.viewport.h, 1e-3) << c.w << "x" << c.h;
    }
}

TEST(OffscreenRendererTest, LetterboxedOutputHasBlackBarsAndClipsToCanvas) {
    std::string err;
    auto off = OffscreenRenderer::Create(&err, 1000, 1000);
    ASSERT_TRUE(off) << err;
    DrawList l;
    l.Rect({0, 0, 720, 1280}, kRed);
    // At scale 0.78125 this bar covers rows 469 to 531 and, unclipped, would run from about x -172
    // to 1391, across both side bars. Row 500 is therefore the one to probe for leaks.
    l.Rect({-500, 600, 2000, 80}, kGreen);  // wider than the canvas: must stop at its edges
    ASSERT_TRUE(off->Render(l, &err)) << err;
    EXPECT_TRUE(Near(off->PixelAt(500, 200), kRed));
    EXPECT_TRUE(Near(off->PixelAt(100, 200), Color(0, 0, 0))) << Str(off->PixelAt(100, 200));
    EXPECT_TRUE(Near(off->PixelAt(900, 200), Color(0, 0, 0))) << Str(off->PixelAt(900, 200));
    EXPECT_TRUE(Near(off->PixelAt(500, 500), kGreen));
    EXPECT_TRUE(Near(off->PixelAt(100, 500), Color(0, 0, 0))) << "green bar leaked into the letterbox";
    // The middle of the output maps back to the middle of the canvas: (500 - 218.75) / 0.78125 =
    // 360.
    const Vec2 c = off->Painter().ScreenToCanvas({500, 500});
    EXPECT_NEAR(c.x, 360, 1e-3);
    EXPECT_NEAR(c.y, 640, 1e-3);
}

TEST_F(SdlRenderTest, PngIsWrittenAndLoadsBack) {
    DrawList l;
    l.Rect({100, 200, 50, 50}, kRed);
    Render(l);
    const std::string path = ::testing::TempDir() + "zt_sdl_render_test.png";
    std::string err;
    ASSERT_TRUE(off_->SavePng(path, &err)) << err;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loader picks the surface format from the file. RGBA32 fixes the byte order as R, G, B, A
    // on any machine, which the reads below rely on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 720);
    EXPECT_EQ(rgba->h, 1280);
    auto at = [&](int x, int y) {
        // Rows are stepped by pitch, not by width * 4, because SDL may pad them.
        const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return Color(p[0], p[1], p[2], p[3]);
    };
    EXPECT_TRUE(Near(at(125, 225), kRed)) << Str(at(125, 225));
    EXPECT_TRUE(Near(at(10, 10), kBg)) << Str(at(10, 10));
    SDL_FreeSurface(rgba);
    std::remove(path.c_str());
}

TEST_F(SdlRenderTest, PngToUnwritablePathFailsWithMessage) {
    std::string err;
    EXPECT_FALSE(off_->SavePng("/nonexistent-dir/zt/shot.png", &err));
    EXPECT_NE(err.find("/nonexistent-dir/zt/shot.png"), std::string::npos) << err;
    // Cleared so that the last check sees a message from the second call and not one left over
    // from the first.
    err.clear();
    EXPECT_FALSE(off_->SavePng("", &err));
    EXPECT_FALSE(err.empty());
}

TEST_F(SdlRenderTest, VietnameseTextDrawsInsideItsBox) {
    const RectF box{60, 500, 600, 120};
    // Stacked accents make this text taller than plain letters, so it tests the vertical limits as
    // well as the horizontal ones.
    const Ink ink = TextInk("Tiếng Việt", box, 48);
    ASSERT_GT(ink.count, 500);
    EXPECT_GE(ink.minX, 60);
    EXPECT_LE(ink.maxX, 660);
    EXPECT_GE(ink.minY, 500);
    EXPECT_LE(ink.maxY, 620);
}

TEST_F(SdlRenderTest, DiacriticsAreRealGlyphs) {
    // A missing glyph would draw the same box for both accented letters.
    const RectF box{0, 500, 720, 200};
    // The three results are comparable because the string, not its ink, decides the vertical
    // position: the letter e stays at the same height while the marks extend above or below it.
    const Ink plain = TextInk("e", box, 120);
    const Ink hat = TextInk("ê", box, 120);
    const Ink dotBelow = TextInk("ệ", box, 120);
    ASSERT_GT(plain.count, 0);
    EXPECT_LT(hat.minY, plain.minY - 10) << "circumflex above the e";
    EXPECT_GT(dotBelow.maxY, hat.maxY + 10) << "dot below the e";
    EXPECT_NEAR(dotBelow.minY, hat.minY, 2);
}

TEST_F(SdlRenderTest, TextAlignsWithinItsBoxAndCentresVertically) {
    const RectF box{100, 400, 500, 200};
    struct Case {
        TextAlign align;
        const char* what;
    } cases[] = {{TextAlign::Left, "left"}, {TextAlign::Center, "center"}, {TextAlign::Right, "right"}};
    for (const Case& c : cases) {
        // The box spans x 100 to 600 and y 400 to 600, so its centre is (350, 500). The side
        // checks allow 6 pixels for the blank margin a glyph carries.
        const Ink ink = TextInk("HHHH", box, 40, c.align);
        ASSERT_GT(ink.count, 0) << c.what;
        switch (c.align) {
            case TextAlign::Left: EXPECT_NEAR(ink.minX, 100, 6) << c.what; break;
            case TextAlign::Center: EXPECT_NEAR(ink.CenterX(), 350, 3) << c.what; break;
            case TextAlign::Right: EXPECT_NEAR(ink.maxX, 600, 6) << c.what; break;
        }
        // Capitals sit a little above the line box's middle; allow for it.
        EXPECT_NEAR(ink.CenterY(), 500, 8) << c.what;
    }
}

TEST_F(SdlRenderTest, NewlinesBreakLinesAndBoldIsHeavier) {
    const RectF box{0, 300, 720, 600};
    const Ink one = TextInk("HH", box, 40);
    const Ink two = TextInk("HH\nHH", box, 40);
    const Ink three = TextInk("HH\r\n\nHH", box, 40);  // an empty middle line still takes its space
    // With line spacing S and capital height H, two lines span S + H and three span 2S + H. Both
    // comparisons hold as long as S is greater than H; if the empty line collapsed, the three-line
    // text would be no taller than the two-line one and the next check would fail.
    EXPECT_GT(two.Height(), 2 * one.Height());
    EXPECT_GT(three.Height(), two.Height() + one.Height());
    EXPECT_NEAR(two.CenterY(), 600, 8) << "the block, not the first line, is centred";

    const Ink regular = TextInk("Mmmm", box, 40);
    const Ink bold = TextInk("Mmmm", box, 40, TextAlign::Center, true);
    // Bold must cover over a tenth more pixels than regular; the product is taken first to keep
    // integer division from losing the factor.
    EXPECT_GT(bold.count, regular.count * 11 / 10);
}

TEST_F(SdlRenderTest, TextScalesWithTheLetterbox) {
    std::string err;
    auto small = OffscreenRenderer::Create(&err, 360, 640);
    ASSERT_TRUE(small) << err;
    DrawList l;
    l.Text({0, 500, 720, 200}, "HHHH", 80, Color(255, 255, 255));
    ASSERT_TRUE(small->Render(l, &err)) << err;
    // This renderer keeps its default clear colour, so ink is measured against black here and
    // against the grey background for the full-size text.
    const Ink half = InkIn(*small, SDL_Rect{0, 0, 360, 640}, Color(0, 0, 0));
    const Ink full = TextInk("HHHH", {0, 500, 720, 200}, 80);
    ASSERT_GT(full.count, 0);
    // Doubling the half-size measurements should give the full-size ones. The slack covers glyphs
    // being shaped and rounded to whole pixels separately at each size.
    EXPECT_NEAR((half.maxX - half.minX) * 2.0, full.maxX - full.minX, 8);
    EXPECT_NEAR(half.CenterY() * 2.0, full.CenterY(), 4);
}

// The text cache, on a renderer the test owns so it can pick a small cap.
TEST(SdlRendererCacheTest, UnchangedLabelsAreNotRenderedAgain) {
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surf, nullptr);
    SDL_Renderer* sr = SDL_CreateSoftwareRenderer(surf);
    ASSERT_NE(sr, nullptr);
    {
        // The enclosing block ends the painter's life before the SDL renderer it draws with is
        // destroyed, and the surface goes last because the software renderer writes into it. The
        // second argument caps the cache at 4 labels.
        SdlRenderer painter(sr, 4);
        auto frame = [&](int first, int count, Color c) {
            DrawList l;
            for (int i = first; i < first + count; ++i)
                l.Text({0, 40.0f * static_cast<float>(i), 720, 40}, "label " + std::to_string(i), 24, c);
            EXPECT_TRUE(painter.Draw(l)) << painter.LastError();
        };
        const Color white(255, 255, 255);
        frame(0, 3, white);
        EXPECT_EQ(painter.TextRenderCount(), 3u);
        frame(0, 3, white);
        EXPECT_EQ(painter.TextRenderCount(), 3u) << "same frame again must come from the cache";
        frame(0, 3, white.WithAlpha(0.3f));
        // Alpha is not part of what identifies a cached label, but colour is, as the next frame
        // shows.
        EXPECT_EQ(painter.TextRenderCount(), 3u) << "a fade must not re-render";
        frame(0, 1, Color(255, 0, 0));
        EXPECT_EQ(painter.TextRenderCount(), 4u) << "a new colour is a new texture";

        frame(10, 10, white);  // more labels than the cap
        // All ten labels were drawn, yet the cache is back at its cap, holding labels 16 to 19.
        EXPECT_EQ(painter.TextCacheSize(), 4u);
        const auto before = painter.TextRenderCount();
        frame(16, 4, white);  // the four most recent are still cached
        EXPECT_EQ(painter.TextRenderCount(), before);
        frame(10, 1, white);  // evicted long ago
        // Label 10 was pushed out by the later ones, so it costs exactly one new render, while the
        // frame before it cost none.
        EXPECT_EQ(painter.TextRenderCount(), before + 1);
    }
    SDL_DestroyRenderer(sr);
    SDL_FreeSurface(surf);
}

}  // namespace
}  // namespace zt
