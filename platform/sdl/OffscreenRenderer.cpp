/*
 * Draws a DrawList into a surface in memory, to be saved as a PNG or read pixel by pixel. Create
 * builds a chain of surface, software renderer and painter, each resting on the one before, and
 * the destructor takes it down in reverse. Render fills the surface; SavePng and PixelAt read what
 * the last Render left there.
 */
#include "platform/sdl/OffscreenRenderer.hpp"

#include <SDL_image.h>

#include <cstring>

namespace zt {

namespace {
void SetError(std::string* error, std::string msg) {
    if (error) *error = std::move(msg);
}
}  // namespace

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(std::string* error, int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        SetError(error, "offscreen size out of range: " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    // From here a failed step can simply return: the half-built object goes out of scope and its
    // destructor frees what exists, because the raw pointers start as null.
    std::unique_ptr<OffscreenRenderer> out(new OffscreenRenderer());
    out->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out->surface_) {
        SetError(error, std::string("cannot create offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    out->renderer_ = SDL_CreateSoftwareRenderer(out->surface_);
    if (!out->renderer_) {
        SetError(error, std::string("cannot create software renderer: ") + SDL_GetError());
        return nullptr;
    }
    out->painter_ = std::make_unique<SdlRenderer>(out->renderer_);
    // The painter tries this format first for its layer textures.
    out->painter_->SetOutputFormat(out->surface_->format->format);
    return out;
}

OffscreenRenderer::~OffscreenRenderer() {
    // The painter's textures belong to the renderer, and the renderer draws into the surface, so
    // each goes before what it depends on.
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool OffscreenRenderer::Render(const DrawList& list, std::string* error) {
    const bool ok = painter_->Draw(list);
    // SDL may queue draw calls; the flush puts them into the surface before it is read, after a
    // failed draw too.
    SDL_RenderFlush(renderer_);
    if (!ok) SetError(error, painter_->LastError());
    return ok;
}

bool OffscreenRenderer::SavePng(const std::string& path, std::string* error) const {
    if (path.empty()) {
        SetError(error, "no path given for the PNG");
        return false;
    }
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        SetError(error, "cannot write PNG " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

int OffscreenRenderer::Width() const { return surface_->w; }
int OffscreenRenderer::Height() const { return surface_->h; }

Color OffscreenRenderer::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color(0, 0, 0, 0);
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    Uint32 px = 0;
    std::memcpy(&px, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof px);
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(px, surface_->format, &r, &g, &b, &a);
    return Color(r, g, b, a);
}

}  // namespace zt
