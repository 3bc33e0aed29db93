#pragma once
// Renders a DrawList into an RGBA surface with SDL's software renderer: needs
// no display and no video subsystem. Used for headless screenshots and tests.
#include <memory>
#include <string>

#include <SDL.h>

#include "platform/engine/DrawList.hpp"
#include "platform/sdl/Letterbox.hpp"
#include "platform/sdl/SdlRenderer.hpp"

namespace zt {

class OffscreenRenderer {
public:
    // Default size is the canvas itself; another size letterboxes the canvas into it.
    static std::unique_ptr<OffscreenRenderer> Create(std::string* error, int width = Letterbox::kCanvasWidth,
                                                     int height = Letterbox::kCanvasHeight);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // Replaces the surface contents with the list drawn on black.
    bool Render(const DrawList& list, std::string* error = nullptr);
    // Writes the current surface as PNG. False with a message if the file
    // cannot be written.
    bool SavePng(const std::string& path, std::string* error) const;

    // Pixel of the surface; transparent black outside it.
    Color PixelAt(int x, int y) const;
    int Width() const;
    int Height() const;
    SDL_Surface* Surface() const { return surface_; }
    SdlRenderer& Painter() { return *painter_; }

private:
    OffscreenRenderer() = default;

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> painter_;  // destroyed before renderer_ (see destructor)
};

}  // namespace zt
