/*
 * Renders SVG pictures through the SDL painter into an off-screen image, then reads back single
 * pixels to see where the art landed, and ArtRasterCount to see how often it was rasterised. The
 * fixture writes half.svg into a temporary folder, and Make builds a renderer that looks there for
 * names such as "half". The blue clear colour is what shows wherever nothing was painted. The
 * count adds up over a painter's frames, so a test that needs a fresh count makes a new renderer.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/DrawList.hpp"
#include "platform/sdl/OffscreenRenderer.hpp"
#include "platform/sdl/SdlRenderer.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt {
namespace {

// A red square on the left half of its 100 x 100 view, nothing on the right half.
constexpr const char* kHalfRed =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<rect x="0" y="0" width="50" height="100" fill="#ff0000"/></svg>)";

class SdlArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.Path().empty());
        // The stream is a temporary, so the file is flushed and closed when this statement ends,
        // before a renderer can open it.
        std::ofstream(dir_.Path() + "/half.svg") << kHalfRed;
    }
    std::unique_ptr<OffscreenRenderer> Make(int w, int h) {
        std::string err;
        auto r = OffscreenRenderer::Create(&err, w, h);
        // ASSERT macros need a void function, so a failed creation is recorded here and returned
        // as null; callers assert on the result before using it.
        EXPECT_TRUE(r) << err;
        if (r) {
            r->Painter().SetArtFolder(dir_.Path());
            r->Painter().SetClearColor(Color(0, 0, 255));
        }
        return r;
    }
    test::TempFolder dir_{"zt-art"};
};

TEST_F(SdlArtTest, DrawsTheFileWhereItsArtIsAndRasterisesOncePerSize) {
    // The picture and the count must not depend on layer caching, so the same frames run with it
    // on and off, on a new renderer each time.
    for (const bool caching : {true, false}) {
        SCOPED_TRACE(caching ? "layers on" : "layers off");
        auto r = Make(720, 1280);
        ASSERT_TRUE(r);
        r->Painter().SetLayerCaching(caching);
        DrawList list;
        list.Art({100, 100, 200, 200}, "half");
        // A moving shape keeps the frame cache redrawing around the art.
        for (int frame = 0; frame < 4; ++frame) {
            DrawList l = list;
            // The green square moves from x 400 to 430 at y 600, clear of the art's box (100 to
            // 300) and of the probed pixels.
            l.Rect({400.0f + static_cast<float>(frame) * 10.0f, 600, 20, 20}, Color(0, 255, 0));
            ASSERT_TRUE(r->Render(l)) << r->Painter().LastError();
            EXPECT_EQ(r->PixelAt(150, 200), Color(255, 0, 0)) << "frame " << frame;  // the red half
            EXPECT_EQ(r->PixelAt(250, 200), Color(0, 0, 255)) << "frame " << frame;  // transparent half
            EXPECT_EQ(r->PixelAt(50, 200), Color(0, 0, 255)) << "frame " << frame;   // outside the box
        }
        EXPECT_EQ(r->Painter().ArtRasterCount(), 1u);
    }
}

TEST_F(SdlArtTest, TintFadesTheArtAndANewSizeRasterisesAgain) {
    auto r = Make(720, 1280);
    ASSERT_TRUE(r);
    DrawList faded;
    faded.Art({100, 100, 200, 200}, "half", Color(255, 255, 255, 128));
    ASSERT_TRUE(r->Render(faded));
    const Color c = r->PixelAt(150, 200);
    // Alpha 128 leaves 255 * 128 / 255 = 128 of the red and lets 127 of the blue through.
    EXPECT_NEAR(c.r, 128, 2);
    EXPECT_NEAR(c.b, 127, 2);
    EXPECT_EQ(r->Painter().ArtRasterCount(), 1u);

    // Same art on a smaller output: the picture is made at the new pixel size, once.
    auto small = Make(360, 640);
    ASSERT_TRUE(small);
    DrawList list;
    list.Art({100, 100, 200, 200}, "half");
    ASSERT_TRUE(small->Render(list));
    ASSERT_TRUE(small->Render(list));
    // The output is half the canvas size, so canvas (150, 200) lands on (75, 100) and (250, 200)
    // on (125, 100).
    EXPECT_EQ(small->PixelAt(75, 100), Color(255, 0, 0));
    EXPECT_EQ(small->PixelAt(125, 100), Color(0, 0, 255));
    EXPECT_EQ(small->Painter().ArtRasterCount(), 1u);
}

TEST_F(SdlArtTest, AZoomedPictureReusesTheRasterOfItsBaseSizeAndFillsItsZoomedBox) {
    for (const bool caching : {true, false}) {
        SCOPED_TRACE(caching ? "layers on" : "layers off");
        auto r = Make(720, 1280);
        ASSERT_TRUE(r);
        r->Painter().SetLayerCaching(caching);
        DrawList base;
        base.Art({100, 100, 200, 200}, "half");
        ASSERT_TRUE(r->Render(base));
        // A camera widening step by step: the box shrinks, the picture is made only once.
        for (const float zoom : {0.9f, 0.75f, 0.6f, 0.5f}) {
            DrawList l = base;
            // The zoom is about the art's own top-left corner, which therefore stays at (100,
            // 100). At 0.5 the box ends at 200 and its red half at 150.
            l.Transform(0, {100, 100}, zoom, {100, 100});
            ASSERT_TRUE(r->Render(l)) << r->Painter().LastError();
            const int edge = 100 + static_cast<int>(200 * zoom);
            EXPECT_EQ(r->PixelAt(102, 110), Color(255, 0, 0)) << zoom;
            // Probing 3 pixels to either side of the colour edge leaves room for filtering and for
            // the truncating casts: at 0.5 that is x 147 and 153.
            EXPECT_EQ(r->PixelAt(100 + static_cast<int>(100 * zoom) - 3, 110), Color(255, 0, 0)) << zoom;
            EXPECT_EQ(r->PixelAt(100 + static_cast<int>(100 * zoom) + 3, 110), Color(0, 0, 255)) << zoom;
            EXPECT_EQ(r->PixelAt(102, edge + 3), Color(0, 0, 255)) << zoom;  // below the shrunk box
        }
        EXPECT_EQ(r->Painter().ArtRasterCount(), 1u);
    }
}

TEST_F(SdlArtTest, AnOpaquePictureCoversWhatIsBelowAndStillFadesWhenTinted) {
    // No see-through pixel: it is copied without blending, zoomed or not, unless faded.
    std::ofstream(dir_.Path() + "/full.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
           R"(<rect x="0" y="0" width="100" height="100" fill="#ff0000"/></svg>)";
    auto r = Make(720, 1280);
    ASSERT_TRUE(r);
    for (const float zoom : {1.0f, 0.8f}) {
        SCOPED_TRACE(zoom);
        DrawList l;
        l.Rect({0, 0, 720, 1280}, Color(0, 255, 0));
        l.Art({100, 100, 200, 200}, "full");
        l.Art({400, 100, 200, 200}, "full", Color(255, 255, 255, 128));
        l.Transform(0, {100, 100}, zoom, {100, 100});
        ASSERT_TRUE(r->Render(l)) << r->Painter().LastError();
        EXPECT_EQ(r->PixelAt(110, 110), Color(255, 0, 0));
        EXPECT_EQ(r->PixelAt(100 + static_cast<int>(200 * zoom) + 3, 110), Color(0, 255, 0));
        // The faded copy starts 300 units right of the zoom centre, so 310 is 10 units inside it:
        // x 410 at zoom 1, and x 348 at 0.8, where its box starts at 340.
        const Color faded = r->PixelAt(100 + static_cast<int>(310 * zoom), 110);
        EXPECT_NEAR(faded.r, 128, 3);
        EXPECT_NEAR(faded.g, 127, 3);
    }
    // Both copies, tinted and untinted, and both zooms share one raster.
    EXPECT_EQ(r->Painter().ArtRasterCount(), 1u);
}

TEST_F(SdlArtTest, AMissingFileFailsClearlyAndIsNotRetriedEveryFrame) {
    auto r = Make(720, 1280);
    ASSERT_TRUE(r);
    DrawList list;
    list.Art({100, 100, 200, 200}, "nowhere");
    EXPECT_FALSE(r->Render(list));
    EXPECT_NE(r->Painter().LastError().find("nowhere.svg"), std::string::npos) << r->Painter().LastError();
    EXPECT_FALSE(r->Render(list));
    // The failed attempt counts as one, and the second Render reports the failure again without
    // another attempt.
    EXPECT_EQ(r->Painter().ArtRasterCount(), 1u);
    EXPECT_EQ(r->PixelAt(150, 200), Color(0, 0, 255));
}

}  // namespace
}  // namespace zt
