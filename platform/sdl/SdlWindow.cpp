/*
 * Opens the game's SDL window, turns SDL's event queue into the game's own window events and puts
 * finished draw lists on screen. Create builds the window, then the renderer, then the painter
 * that draws through it, and the destructor takes them down in the opposite order. Pointer
 * positions pass from window units to output pixels to canvas units, using the pixel scale and the
 * painter's letterbox. RefreshOutputSize keeps those two in step, so it runs at creation, on a
 * size change and before each frame.
 */
#include "platform/sdl/SdlWindow.hpp"

#include <cstdlib>

#include "platform/sdl/SvgRaster.hpp"

namespace zt {

namespace {

void SetError(std::string* error, std::string msg) {
    if (error) *error = std::move(msg);
}

// A variable set to an empty string counts as not set.
bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Key::Unknown doubles as the signal for Translate to drop the event, so a new key needs a case
// here before the game can see it.
Key MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        default: return Key::Unknown;
    }
}

}  // namespace

// Returns nullptr on failure and, if `error` is not null, writes the reason there. Only the steps
// without which nothing can be drawn are fatal; a refused accelerated renderer or a missing icon
// is logged and passed over.
std::unique_ptr<SdlWindow> SdlWindow::Create(std::string* error, int width, int height) {
    // With no driver chosen, SDL would probe X11/Wayland and fail in ways that
    // are hard to read; say plainly what is missing.
    if (!EnvSet("SDL_VIDEODRIVER") && !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) {
        SetError(error, "no display: neither DISPLAY nor WAYLAND_DISPLAY is set (run with --headless, or set SDL_VIDEODRIVER)");
        return nullptr;
    }
    if (width <= 0 || height <= 0) {
        SetError(error, "window size out of range: " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    // The host paces frames itself to the display's rate; a vsync'd present would add its own wait.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // Owned from here on, so an early return runs the destructor, which undoes just the steps
    // already completed.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SetError(error, std::string("cannot start SDL video: ") + SDL_GetError());
        return nullptr;
    }
    // Set only once the subsystem has started, so the destructor never quits one that this window
    // did not start.
    w->videoInited_ = true;

    w->window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        SetError(error, std::string("cannot create window: ") + SDL_GetError());
        return nullptr;
    }
    // The flat 2D scene draws fast enough in software, and a GPU driver loaded for it would
    // cost more start-up time and memory than the whole game; ZOOMTAIL_RENDERER=accelerated
    // asks for the GPU.
    const char* wanted = std::getenv("ZOOMTAIL_RENDERER");
    if (wanted && std::string(wanted) == "accelerated") {
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED);
        if (!w->renderer_)
            SDL_LogInfo(SDL_LOG_CATEGORY_RENDER, "no accelerated renderer (%s); using software", SDL_GetError());
    }
    // Reached both when no GPU was asked for and when the accelerated renderer was refused.
    if (!w->renderer_) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // a plain window surface, no GL behind it
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!w->renderer_) {
        SetError(error, std::string("cannot create renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    // Taken from what the renderer reports about itself, not from what was requested.
    if (SDL_GetRendererInfo(w->renderer_, &info) == 0) w->accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;

    SDL_SetWindowMinimumSize(w->window_, 180, 320);
    w->painter_ = std::make_unique<SdlRenderer>(w->renderer_);
    w->painter_->SetOutputFormat(SDL_GetWindowPixelFormat(w->window_));
    // A missing icon is no reason to refuse a window: it opens with the desktop's default.
    if (const SurfacePtr icon = RasterizeSvgSquare(w->painter_->ArtFolder() + "/" + kIconArt + ".svg", kIconSize,
                                                   &w->iconError_)) {
        // SDL keeps its own copy of the pixels, so the surface may be freed when this block ends.
        SDL_SetWindowIcon(w->window_, icon.get());
        w->iconError_.clear();
    } else {
        SDL_LogWarn(SDL_LOG_CATEGORY_VIDEO, "window icon: %s", w->iconError_.c_str());
    }
    // Needs the painter, whose letterbox it sets; with that done, input can be mapped before the
    // first frame is drawn.
    w->RefreshOutputSize();
    w->RefreshDisplayRate();
    return w;
}

// The painter goes first because its cached textures belong to the renderer, and the renderer goes
// before the window it draws into. The checks cover a window that Create gave up on halfway.
SdlWindow::~SdlWindow() {
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInited_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string SdlWindow::RendererName() const {
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "unknown";
    return info.name;
}

// The scale is output pixels per window unit: a 360-wide window with a 720-wide output gives 2.0.
// A zero window size gives 1.0 instead of dividing by zero. If the output size cannot be read, the
// earlier scale and letterbox stay in force.
void SdlWindow::RefreshOutputSize() {
    int ow = 0, oh = 0, ww = 0, wh = 0;
    if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0) return;
    SDL_GetWindowSize(window_, &ww, &wh);
    pixelScaleX_ = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
    pixelScaleY_ = wh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1.0f;
    painter_->SetOutputSize(ow, oh);
}

// Falls back to 60 when the display or its mode cannot be read, or when SDL reports a rate of 0,
// meaning unspecified.
void SdlWindow::RefreshDisplayRate() {
    SDL_DisplayMode mode;
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : -1;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        refreshRate_ = mode.refresh_rate;
    else
        refreshRate_ = 60.0;
}

// Mouse events come in window units while the letterbox works in output pixels, so the scale is
// applied first: at scale 2.0, x = 100 becomes 200 before the letterbox maps it.
Vec2 SdlWindow::WindowToCanvas(Vec2 windowPos) const {
    return painter_->ScreenToCanvas({windowPos.x * pixelScaleX_, windowPos.y * pixelScaleY_});
}

// An empty result means the game has nothing to handle, though the event may still have changed
// visible_ or the refresh rate here.
std::optional<WindowEvent> SdlWindow::Translate(const SDL_Event& e) {
    WindowEvent out;
    // A position over the bars is still reported, with inCanvas false, so a drag that leaves the
    // canvas can be followed.
    auto pointerAt = [&](Vec2 canvas) {
        out.pos = canvas;
        out.inCanvas = Letterbox::InCanvas(canvas);
    };
    switch (e.type) {
        case SDL_QUIT:
            out.type = WindowEvent::Type::Quit;
            return out;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: visible_ = false; return std::nullopt;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED: visible_ = true; return std::nullopt;
                // A move may carry the window to a display with another refresh rate.
                case SDL_WINDOWEVENT_MOVED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED: RefreshDisplayRate(); return std::nullopt;
                default: break;
            }
            // SDL sends SIZE_CHANGED for every change of size, and RESIZED as well when the user
            // or desktop caused it; answering only the first yields one Resize per change.
            if (e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) return std::nullopt;
            RefreshOutputSize();
            out.type = WindowEvent::Type::Resize;
            out.width = painter_->Transform().OutputWidth();
            out.height = painter_->Transform().OutputHeight();
            return out;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can also report a touch as a mouse event marked with this id. The finger cases
            // below already handle touches, so letting it through would count one tap twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return std::nullopt;
            out.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Type::PointerDown : WindowEvent::Type::PointerUp;
            pointerAt(WindowToCanvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
            out.pressed = e.type == SDL_MOUSEBUTTONDOWN;
            return out;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            out.type = WindowEvent::Type::PointerMove;
            pointerAt(WindowToCanvas({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
            out.pressed = (e.motion.state & SDL_BUTTON_LMASK) != 0;
            return out;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            out.type = e.type == SDL_FINGERDOWN ? WindowEvent::Type::PointerDown
                       : e.type == SDL_FINGERUP ? WindowEvent::Type::PointerUp
                                                : WindowEvent::Type::PointerMove;
            // Finger positions are normalised to the window.
            const Letterbox& lb = painter_->Transform();
            // Multiplying by the output size gives output pixels directly, so the pixel scale must
            // not be applied again: 0.5 across a 720-wide output is 360.
            pointerAt(lb.ScreenToCanvas({e.tfinger.x * static_cast<float>(lb.OutputWidth()),
                                         e.tfinger.y * static_cast<float>(lb.OutputHeight())}));
            out.touch = true;
            out.pointerId = e.tfinger.fingerId;
            out.pressed = e.type != SDL_FINGERUP;
            return out;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Key k = MapKey(e.key.keysym.sym);
            if (k == Key::Unknown) return std::nullopt;
            out.type = e.type == SDL_KEYDOWN ? WindowEvent::Type::KeyDown : WindowEvent::Type::KeyUp;
            out.key = k;
            out.repeat = e.key.repeat != 0;
            return out;
        }
        default:
            return std::nullopt;
    }
}

std::vector<WindowEvent> SdlWindow::PollEvents() {
    std::vector<WindowEvent> events;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (auto ev = Translate(e)) events.push_back(*ev);
    }
    return events;
}

// Presents even when a draw call failed, since Draw carries on with the rest of the list; the
// result tells the caller that something was refused.
bool SdlWindow::Present(const DrawList& list) {
    // A DPI change can alter the pixel scale without a size event.
    RefreshOutputSize();
    const bool ok = painter_->Draw(list);
    SDL_RenderPresent(renderer_);
    return ok;
}

}  // namespace zt
