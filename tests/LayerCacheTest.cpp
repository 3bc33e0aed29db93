// The renderer's cached layers must not change a single pixel that matters: every frame
// drawn through them is compared with the same frame drawn command by command.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/lib/Game.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/DrawList.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/MemoryPrefStore.hpp"
#include "platform/sdl/OffscreenRenderer.hpp"
#include "tests/support/HeadlessGame.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt {
namespace {

struct Diff {
    int worst = 0;    // largest difference of one channel
    int pixels = 0;   // pixels that differ at all
};

Diff Compare(const OffscreenRenderer& a, const OffscreenRenderer& b) {
    Diff d;
    SDL_Surface* sa = a.Surface();
    SDL_Surface* sb = b.Surface();
    for (int y = 0; y < sa->h; ++y) {
        const auto* ra = static_cast<const Uint8*>(sa->pixels) + static_cast<std::ptrdiff_t>(y) * sa->pitch;
        const auto* rb = static_cast<const Uint8*>(sb->pixels) + static_cast<std::ptrdiff_t>(y) * sb->pitch;
        for (int x = 0; x < sa->w * 4; x += 4) {
            int worst = 0;
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int{ra[x + c]} - int{rb[x + c]}));
            if (worst > 0) ++d.pixels;
            d.worst = std::max(d.worst, worst);
        }
    }
    return d;
}

class LayerCacheTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    void Make(int w, int h) {
        std::string err;
        cached_ = OffscreenRenderer::Create(&err, w, h);
        ASSERT_TRUE(cached_) << err;
        direct_ = OffscreenRenderer::Create(&err, w, h);
        ASSERT_TRUE(direct_) << err;
        direct_->Painter().SetLayerCaching(false);
        for (OffscreenRenderer* r : {cached_.get(), direct_.get()}) r->Painter().SetClearColor(Color(30, 40, 50));
    }
    Diff Both(const DrawList& l) {
        std::string err;
        EXPECT_TRUE(cached_->Render(l, &err)) << err;
        EXPECT_TRUE(direct_->Render(l, &err)) << err;
        return Compare(*cached_, *direct_);
    }
    std::unique_ptr<OffscreenRenderer> cached_, direct_;
};

// A room-like scene: an opaque backdrop, a moving part, then translucent panels and labels
// over it. `step` moves the moving part; the rest changes only where a case says so.
DrawList Scene(int step, const std::string& label, Color panel, bool extraPanel) {
    DrawList l;
    l.Rect({0, 0, 720, 1280}, Color(200, 180, 150));
    for (int i = 0; i < 12; ++i) l.Rect({60.0f * static_cast<float>(i), 0, 30, 900}, Color(190, 170, 140));
    l.Ellipse({100, 300, 300, 200}, Color(120, 160, 220, 180));  // translucent over opaque
    l.Circle({200.0f + 7.0f * static_cast<float>(step), 700}, 60, Color(230, 120, 60));
    l.Polygon({{300, 800}, {420.0f + static_cast<float>(step), 760}, {460, 900}}, Color(90, 50, 40, 200));
    l.Rect({10, 10, 700, 150}, panel, 24);
    l.Rect({30, 30, 200, 40}, Color(255, 255, 255, 120), 10);
    l.Text({30, 30, 200, 40}, label, 28, Color(40, 30, 50), TextAlign::Left, true);
    l.Text({250, 30, 300, 60}, "Level 12", 30, Color(255, 255, 255), TextAlign::Center, true, true);
    l.Ellipse({600, 40, 80, 80}, Color(250, 190, 40));
    if (extraPanel) l.Rect({100, 1100, 520, 120}, Color(20, 20, 30, 160), 16);
    l.Rect({0, 1130, 720, 140}, Color(60, 50, 90, 235), 20);
    for (int i = 0; i < 5; ++i)
        l.Text({10.0f + 140.0f * static_cast<float>(i), 1150, 130, 100}, "Shop " + std::to_string(i), 22,
               Color(255, 255, 255));
    return l;
}

TEST_F(LayerCacheTest, EveryFrameMatchesDrawingEachCommand) {
    struct Size {
        int w, h;
    } sizes[] = {{720, 1280}, {450, 800}, {1000, 1000}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Make(s.w, s.h);
        const Color panel(250, 245, 235, 235);
        struct Frame {
            const char* what;
            int step;
            std::string label;
            Color panel;
            bool extra;
        } frames[] = {
            {"first", 0, "Gold 10", panel, false},
            {"moving part moves", 1, "Gold 10", panel, false},
            {"layers built", 2, "Gold 10", panel, false},
            {"layers copied", 3, "Gold 10", panel, false},
            {"a label changes", 4, "Gold 11", panel, false},
            {"the label holds", 5, "Gold 11", panel, false},
            {"the label holds again", 6, "Gold 11", panel, false},
            {"a panel fades", 7, "Gold 11", Color(250, 245, 235, 120), false},
            {"a panel is inserted", 8, "Gold 11", Color(250, 245, 235, 120), true},
            {"it stays", 9, "Gold 11", Color(250, 245, 235, 120), true},
            {"it stays again", 10, "Gold 11", Color(250, 245, 235, 120), true},
            {"and goes", 11, "Gold 11", Color(250, 245, 235, 120), false},
            {"nothing moves", 11, "Gold 11", Color(250, 245, 235, 120), false},
            {"nothing moves again", 11, "Gold 11", Color(250, 245, 235, 120), false},
            {"still nothing moves", 11, "Gold 11", Color(250, 245, 235, 120), false},
        };
        int copiedAtSteadyFrames = 0;
        for (const Frame& f : frames) {
            SCOPED_TRACE(f.what);
            const Diff d = Both(Scene(f.step, f.label, f.panel, f.extra));
            EXPECT_EQ(d.worst, 0) << d.pixels << " pixels differ";
            if (std::string(f.what) == "layers copied" || std::string(f.what) == "still nothing moves") {
                const auto& st = cached_->Painter().LastFrame();
                EXPECT_GE(st.layersCopied, 1);
                EXPECT_EQ(st.layersBuilt, 0);
                copiedAtSteadyFrames += st.layersCopied;
            }
        }
        // The steady frames drew from layers, so the comparison above compared something.
        EXPECT_GE(copiedAtSteadyFrames, 3);
        const auto& still = cached_->Painter().LastFrame();
        EXPECT_EQ(still.commandsDrawn, 0) << "a frame like the last two is all copies";
    }
}

TEST_F(LayerCacheTest, ShapesInARowShareOneGeometryCall) {
    Make(720, 1280);
    DrawList l;
    for (int i = 0; i < 10; ++i) l.Rect({10.0f * static_cast<float>(i), 0, 8, 8}, Color(200, 0, 0));
    l.Text({0, 100, 200, 40}, "gap", 20, Color(255, 255, 255));
    for (int i = 0; i < 10; ++i) l.Circle({50.0f, 300.0f + 20.0f * static_cast<float>(i)}, 8, Color(0, 0, 200));
    EXPECT_EQ(Both(l).worst, 0);
    // Ten rects, then the label, then ten circles: the text splits the shapes in two.
    EXPECT_EQ(direct_->Painter().LastFrame().geometryCalls, 2);
}

// A turned picture reaches outside its unturned box: the area redrawn over the still frame
// must cover all of it, or its ends are cut off (or left behind as it turns on).
TEST_F(LayerCacheTest, ATurnedPictureIsRedrawnOverItsWholeTurnedBox) {
    test::TempFolder dir("zt-turn");
    std::ofstream(dir.Path() + "/bar.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="200" viewBox="0 0 20 200">)"
           R"(<rect x="0" y="0" width="20" height="200" fill="#ff2000"/></svg>)";
    Make(720, 1280);
    for (OffscreenRenderer* r : {cached_.get(), direct_.get()}) r->Painter().SetArtFolder(dir.Path());
    const float angles[] = {0, 0, 0, 90, 90, 45, 30, 90, 0, 0};
    for (size_t frame = 0; frame < std::size(angles); ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame) + ", " + std::to_string(angles[frame]) + " degrees");
        DrawList l = Scene(0, "Gold 10", Color(250, 245, 235, 235), false);
        l.Art({350, 400, 20, 200}, "bar", Color(), angles[frame], {360, 500});
        const Diff d = Both(l);
        EXPECT_EQ(d.worst, 0) << d.pixels << " pixels differ";
        if (angles[frame] == 90) {
            // Lying across: far outside the box it was given, left and right of the pivot.
            EXPECT_EQ(cached_->PixelAt(280, 500), Color(255, 32, 0));
            EXPECT_EQ(cached_->PixelAt(440, 500), Color(255, 32, 0));
            EXPECT_NE(cached_->PixelAt(360, 420), Color(255, 32, 0));
        }
    }
    EXPECT_GE(cached_->Painter().LastFrame().layersCopied, 1) << "the still frame was in use";
}

// The room as the player sees it while the cat runs: the same frame through the layers and
// command by command, at the canvas size and at the window's default size.
TEST_F(LayerCacheTest, TheRunningRoomLooksTheSameThroughTheLayers) {
    test::TempFolder dir("zt-layers");
    test::ConsentOnRecord(dir.Path());
    GameOptions o;
    o.dataDir = dir.Path();
    o.headless = true;
    o.store = std::make_unique<MemoryPrefStore>();
    std::string err;
    auto game = Game::Create(std::move(o), &err);
    ASSERT_TRUE(game) << err;
    for (int size : {720, 450}) {
        SCOPED_TRACE(size);
        Make(size, size * 16 / 9);
        int worst = 0, copied = 0;
        for (int frame = 0; frame < 90; ++frame) {
            Input& in = game->engine().input();
            if (frame % 12 == 0) in.PointerDown({360, 500});
            if (frame % 12 == 1) in.PointerUp({360, 500});
            game->Step();
            const DrawList& l = game->Draw();
            const Diff d = Both(l);
            worst = std::max(worst, d.worst);
            if (frame < 10) continue;
            const auto& st = cached_->Painter().LastFrame();
            copied += st.layersCopied;
            if (st.layersBuilt > 0) continue;  // drawing a new layer draws its commands too
            // The room is a few pictures now, so the share of the screen redrawn says it, not
            // the share of commands.
            EXPECT_LT(st.dirtyPixels, std::int64_t{size} * (size * 16 / 9) / 2)
                << "frame " << frame << ": most of the room should come from layers";
        }
        EXPECT_EQ(worst, 0);
        EXPECT_GE(copied, 80) << "every frame starts from the still frame";
    }
}

TEST_F(LayerCacheTest, TheRoomLooksTheSameThroughTheLayersWhileTheCameraZoomsAndOnceItHolds) {
    test::TempFolder dir("zt-layers-zoom");
    GameOptions o;
    o.dataDir = dir.Path();
    o.headless = true;
    o.store = std::make_unique<MemoryPrefStore>();
    std::string err;
    auto game = Game::Create(std::move(o), &err);
    ASSERT_TRUE(game) << err;
    Camera* cam = game->engine().Find<Camera>();
    ASSERT_NE(cam, nullptr);
    Make(720, 1280);
    int worst = 0;
    for (int frame = 0; frame < 50; ++frame) {
        game->Step();
        // Widening for 30 frames (the zoom of a fast cat), then held there.
        cam->orthographicSize = 4 + 0.06f * static_cast<float>(std::min(frame, 30));
        worst = std::max(worst, Both(game->Draw()).worst);
    }
    EXPECT_EQ(worst, 0);
}

}  // namespace
}  // namespace zt
