#pragma once
// SDL_image's SVG loader at a chosen size. The room's pictures, the window's icon and the
// application menu's icons are all drawn from the game's own SVG files this one way.
#include <memory>
#include <string>

#include <SDL.h>

namespace zt {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const {
        if (s) SDL_FreeSurface(s);
    }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The picture fitted into width x height pixels, keeping its proportions. Null with a message
// naming the file when it cannot be read or drawn.
SurfacePtr RasterizeSvg(const std::string& path, int width, int height, std::string* error);

// The picture centred on a transparent size x size square, as icons are.
SurfacePtr RasterizeSvgSquare(const std::string& path, int size, std::string* error);

// RasterizeSvgSquare written as a PNG file.
bool WriteSvgAsPng(const std::string& svgPath, int size, const std::string& pngPath, std::string* error);

}  // namespace zt
