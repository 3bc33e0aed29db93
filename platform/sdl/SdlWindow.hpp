#pragma once
// The desktop window: resizable, letterboxes the portrait canvas, and turns
// SDL's mouse, touch, key and window events into WindowEvents.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/engine/DrawList.hpp"
#include "platform/sdl/SdlRenderer.hpp"
#include "platform/sdl/WindowEvent.hpp"

namespace zt {

class SdlWindow {
public:
    static constexpr const char* kTitle = "Zoomtail - Purrloop";
    static constexpr int kInitialWidth = 450;
    static constexpr int kInitialHeight = 800;
    // The window's icon: the art the application menu's icons are drawn from, at a size
    // window managers scale down well.
    static constexpr const char* kIconArt = "icons/icon_1";
    static constexpr int kIconSize = 128;

    // Null with a message when there is no display or SDL cannot make a
    // window or renderer. Without SDL_VIDEODRIVER set, a display is required
    // (DISPLAY or WAYLAND_DISPLAY); with it set, SDL decides.
    static std::unique_ptr<SdlWindow> Create(std::string* error, int width = kInitialWidth,
                                             int height = kInitialHeight);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Drains SDL's queue; events SDL made that the game has no use for are dropped.
    std::vector<WindowEvent> PollEvents();
    // Maps one SDL event; nullopt for events the game does not use, and for
    // the mouse events SDL synthesises from touches (the finger events carry them).
    std::optional<WindowEvent> Translate(const SDL_Event& e);

    // Draws the list letterboxed and presents it. False if drawing failed
    // (see Painter().LastError()); the frame is still presented.
    bool Present(const DrawList& list);

    // False while the window is minimised or hidden: the host skips drawing then, and keeps
    // the game running. Follows the window events Translate sees.
    bool Visible() const { return visible_; }
    // The display's refresh rate in frames a second (60 when the display does not say).
    double RefreshRate() const { return refreshRate_; }

    // Window coordinates (what mouse events carry) to canvas coordinates.
    Vec2 WindowToCanvas(Vec2 windowPos) const;

    SdlRenderer& Painter() { return *painter_; }
    SDL_Window* Handle() const { return window_; }
    SDL_Renderer* RendererHandle() const { return renderer_; }
    // False when SDL fell back to the software renderer.
    bool Accelerated() const { return accelerated_; }
    std::string RendererName() const;
    // Empty once the icon is set; else why it is not (the window opens without one).
    const std::string& IconError() const { return iconError_; }

private:
    SdlWindow() = default;
    void RefreshOutputSize();
    void RefreshDisplayRate();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> painter_;
    bool videoInited_ = false;
    bool accelerated_ = false;
    bool visible_ = true;
    double refreshRate_ = 60.0;
    std::string iconError_ = "no icon set yet";
    // Window points to output pixels (differs on high-DPI outputs).
    float pixelScaleX_ = 1.0f, pixelScaleY_ = 1.0f;
};

}  // namespace zt
