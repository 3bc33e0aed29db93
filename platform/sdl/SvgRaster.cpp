/*
 * Turns an SVG file into pixels in three layers, each built on the one before: a picture fitted to
 * a box, that picture centred on a square, and the square saved to disk. A failure in a lower
 * layer comes up as null or false with its message already set, so the layer above adds none.
 * Callers may pass a null error to do without the message.
 */
#include "platform/sdl/SvgRaster.hpp"

#include <SDL_image.h>

namespace zt {

namespace {
void SetError(std::string* error, std::string why) {
    if (error) *error = std::move(why);
}
}  // namespace

SurfacePtr RasterizeSvg(const std::string& path, int width, int height, std::string* error) {
    if (width <= 0 || height <= 0) {
        SetError(error, "cannot draw " + path + " at " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        SetError(error, "cannot read " + path + ": " + SDL_GetError());
        return nullptr;
    }
    // The loader leaves the stream open, so it is closed on the next line whether or not a surface
    // came back.
    SurfacePtr surface(IMG_LoadSizedSVG_RW(rw, width, height));
    SDL_RWclose(rw);
    if (!surface) SetError(error, "cannot draw " + path + ": " + IMG_GetError());
    return surface;
}

SurfacePtr RasterizeSvgSquare(const std::string& path, int size, std::string* error) {
    SurfacePtr picture = RasterizeSvg(path, size, size, error);
    if (!picture) return nullptr;
    SurfacePtr square(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32));
    if (!square) {
        SetError(error, std::string("cannot make a picture: ") + SDL_GetError());
        return nullptr;
    }
    // Copied as it is, see-through pixels included; a picture drawn a pixel too large (the
    // loader rounds up) loses that pixel at its edge.
    SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_NONE);
    // Centres the shorter side: a 128 x 64 picture on a 128 square lands at y = 32. For one 129
    // wide, (128 - 129) / 2 truncates to 0, so the blit clips the last column.
    SDL_Rect at{(size - picture->w) / 2, (size - picture->h) / 2, picture->w, picture->h};
    SDL_FillRect(square.get(), nullptr, SDL_MapRGBA(square->format, 0, 0, 0, 0));
    if (SDL_BlitSurface(picture.get(), nullptr, square.get(), &at) != 0) {
        SetError(error, std::string("cannot place the picture of ") + path + ": " + SDL_GetError());
        return nullptr;
    }
    return square;
}

bool WriteSvgAsPng(const std::string& svgPath, int size, const std::string& pngPath, std::string* error) {
    const SurfacePtr square = RasterizeSvgSquare(svgPath, size, error);
    if (!square) return false;
    if (IMG_SavePNG(square.get(), pngPath.c_str()) != 0) {
        SetError(error, "cannot write " + pngPath + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace zt
