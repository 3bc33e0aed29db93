/*
 * Rasterizes SVG files into square surfaces and PNG files and checks the result by reading single
 * pixels back. The game's own icon goes through WriteSvgAsPng and is loaded again with IMG_Load,
 * so the written file is what gets judged, while the wide picture is inspected directly on the
 * surface from RasterizeSvgSquare. Both paths end in PixelOf. Failing calls are judged by the text
 * they leave in the error string.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <fstream>
#include <string>

#include "platform/sdl/SvgRaster.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt {
namespace {

struct Rgba {
    Uint8 r, g, b, a;
};

// Converts the whole surface on each call, so the caller need not know its pixel format. RGBA32
// means the bytes lie in r, g, b, a order on any endianness. x and y must lie inside the surface,
// and a failed conversion reads as transparent black.
Rgba PixelOf(SDL_Surface* s, int x, int y) {
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return {0, 0, 0, 0};
    // Rows are pitch bytes apart, which may be more than width times 4.
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    const Uint8* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

class SvgRasterTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a folder to write into.
    void SetUp() override { ASSERT_FALSE(dir_.Path().empty()); }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = dir_.Path() + "/" + name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned.
        std::ofstream(path) << text;
        return path;
    }
    test::TempFolder dir_{"zt-svg"};
};

TEST_F(SvgRasterTest, TheGamesIconBecomesSquarePngsWithSeeThroughCorners) {
    const std::string svg = ZT_SOURCE_DIR "/content/art/icons/icon_1.svg";
    // Each size writes to the same icon.png, so the later rounds also replace an existing file.
    for (const int size : {16, 48, 512}) {
        SCOPED_TRACE(size);
        const std::string png = dir_.Path() + "/icon.png";
        std::string error;
        ASSERT_TRUE(WriteSvgAsPng(svg, size, png, &error)) << error;
        const SurfacePtr back(IMG_Load(png.c_str()));
        ASSERT_TRUE(back) << IMG_GetError();
        EXPECT_EQ(back->w, size);
        EXPECT_EQ(back->h, size);
        // The tile's rounded corner is outside the drawing; its middle is the cat's face.
        EXPECT_EQ(PixelOf(back.get(), 0, 0).a, 0);
        EXPECT_EQ(PixelOf(back.get(), size / 2, size / 2).a, 255);
    }
}

TEST_F(SvgRasterTest, AWidePictureIsCentredOnTheSquare) {
    const std::string wide = Write("wide.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">)"
                                               R"(<rect width="200" height="100" fill="#00ff00"/></svg>)");
    std::string error;
    // 200x100 scaled to fit 64 becomes 64x32, leaving 16 empty rows above and below. Rows 4 and 59
    // fall in those bands and row 32 in the picture.
    const SurfacePtr s = RasterizeSvgSquare(wide, 64, &error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->w, 64);
    ASSERT_EQ(s->h, 64);
    EXPECT_EQ(PixelOf(s.get(), 32, 4).a, 0);   // the band above
    EXPECT_EQ(PixelOf(s.get(), 32, 59).a, 0);  // and below
    const Rgba middle = PixelOf(s.get(), 32, 32);
    EXPECT_EQ(middle.g, 255);
    EXPECT_EQ(middle.a, 255);
    EXPECT_EQ(PixelOf(s.get(), 0, 32).a, 255);  // full width
}

TEST_F(SvgRasterTest, FailuresNameTheFile) {
    const std::string good = ZT_SOURCE_DIR "/content/art/icons/icon_1.svg";
    struct Case {
        std::string svg;
        int size;
        std::string png;
        std::string expect;
    } cases[] = {
        // No case of a file the loader cannot parse: SDL_image 2.6's SVG loader leaks on that
        // path, and the sanitizer build would report the library's leak.
        {dir_.Path() + "/missing.svg", 32, dir_.Path() + "/a.png", dir_.Path() + "/missing.svg"},
        {good, 0, dir_.Path() + "/c.png", "at 0x0"},
        {good, 32, dir_.Path() + "/no/such/folder/d.png", "cannot write " + dir_.Path() + "/no/such/folder/d.png"},
    };
    // The last case has a readable drawing and a valid size, so only the writing can fail and the
    // message names the PNG instead of the SVG.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expect);
        std::string error;
        EXPECT_FALSE(WriteSvgAsPng(c.svg, c.size, c.png, &error));
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace zt
