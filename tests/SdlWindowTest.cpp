/*
 * Checks window creation, event translation, visibility and drawing against SDL's dummy video
 * driver, so no real display is needed. Input events are built by hand and mostly passed straight
 * to Translate, which yields either a game event or nothing; two tests go through SDL's own queue
 * and PollEvents instead. Environment variables choose the driver and the art folder, and they are
 * read at creation, so they must be set before Create is called.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/DrawList.hpp"
#include "platform/sdl/SdlWindow.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt {
namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string because the pointer from getenv may stop being
        // valid once setenv or unsetenv runs.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the string literals used
    // here do.
    const char* name_;
    // Empty means the variable was not set at all, which differs from being set to an empty
    // string, and decides between setenv and unsetenv on the way out.
    std::optional<std::string> old_;
};

TEST(SdlWindowTest, CreateFailsCleanlyWithoutADisplay) {
    struct Case {
        const char* driver;
        const char* expect;
    } cases[] = {
        {nullptr, "no display"},
        {"no_such_video_driver", "cannot start SDL video"},
    };
    // A null driver unsets SDL_VIDEODRIVER. Both display variables are also removed, so the result
    // does not depend on the desktop the test runs on.
    for (const Case& c : cases) {
        ScopedEnv display("DISPLAY", nullptr);
        ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
        ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
        std::string err;
        auto w = SdlWindow::Create(&err);
        EXPECT_EQ(w, nullptr);
        EXPECT_NE(err.find(c.expect), std::string::npos) << err;
    }
}

TEST(SdlWindowTest, OpensUnderTheGamesNameWithItsIconOrWithoutOneWhenTheArtIsMissing) {
    ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    {
        std::string err;
        auto w = SdlWindow::Create(&err);
        ASSERT_TRUE(w) << err;
        EXPECT_STREQ(SDL_GetWindowTitle(w->Handle()), "Zoomtail - Purrloop");
        EXPECT_EQ(w->IconError(), "");
    }
    // Declared before the variable and the window, so the folder outlives both: locals are
    // destroyed in reverse order.
    test::TempFolder empty("zt-no-art");
    ScopedEnv art("ZOOMTAIL_ART_DIR", empty.Path().c_str());
    std::string err;
    auto w = SdlWindow::Create(&err);
    ASSERT_TRUE(w) << err;
    EXPECT_NE(w->IconError().find(empty.Path() + "/icons/icon_1.svg"), std::string::npos) << w->IconError();
}

class DummyWindowTest : public ::testing::Test {
protected:
    // Set without ScopedEnv, so the value stays for the rest of the process. The plain tests above
    // set the driver themselves and so don't depend on running order.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string err;
        win_ = SdlWindow::Create(&err);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use win_
        // without checking it.
        ASSERT_TRUE(win_) << err;
        win_->PollEvents();  // drop start-up window events
    }
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e;
        // SDL_Event is a union, so it is cleared first to keep fields that are not set below from
        // holding stray bytes.
        SDL_zero(e);
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
            // The state is a bit mask: the left button, 1, becomes 1 << 0 = 1. Zero means no
            // button held and is handled apart, since SDL_BUTTON(0) would shift by -1.
            e.motion.state = button ? static_cast<Uint32>(SDL_BUTTON(button)) : 0;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window, from 0 to 1, not as pixels.
    static SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id) {
        SDL_Event e;
        SDL_zero(e);
        e.type = type;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.fingerId = id;
        return e;
    }
    static SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e;
        SDL_zero(e);
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    }
    std::unique_ptr<SdlWindow> win_;
};

TEST_F(DummyWindowTest, PointerEventsArriveInCanvasCoordinates) {
    // 450 x 800 is exactly 5/8 of the canvas: no bars.
    using T = WindowEvent::Type;
    // Window pixels are divided by 5/8, so 225 becomes 360 and 400 becomes 640.
    auto down = win_->Translate(Mouse(SDL_MOUSEBUTTONDOWN, 225, 400));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->type, T::PointerDown);
    EXPECT_NEAR(down->pos.x, 360, 1e-3);
    EXPECT_NEAR(down->pos.y, 640, 1e-3);
    EXPECT_TRUE(down->inCanvas);
    EXPECT_FALSE(down->touch);

    auto move = win_->Translate(Mouse(SDL_MOUSEMOTION, 45, 80));
    ASSERT_TRUE(move);
    EXPECT_EQ(move->type, T::PointerMove);
    EXPECT_TRUE(move->pressed);
    EXPECT_NEAR(move->pos.x, 72, 1e-3);
    EXPECT_NEAR(move->pos.y, 128, 1e-3);

    auto up = win_->Translate(Mouse(SDL_MOUSEBUTTONUP, 0, 0));
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, T::PointerUp);

    EXPECT_FALSE(win_->Translate(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT)));
    EXPECT_FALSE(win_->Translate(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)))
        << "mouse events made from touches would double every tap";
    EXPECT_FALSE(win_->Translate(Mouse(SDL_MOUSEMOTION, 10, 10, 0, SDL_TOUCH_MOUSEID)));

    // Half of 450 is 225 pixels, or 360 on the canvas; a quarter of 800 is 200 pixels, or 320.
    auto finger = win_->Translate(Finger(SDL_FINGERDOWN, 0.5f, 0.25f, 7));
    ASSERT_TRUE(finger);
    EXPECT_EQ(finger->type, T::PointerDown);
    EXPECT_TRUE(finger->touch);
    EXPECT_EQ(finger->pointerId, 7);
    EXPECT_NEAR(finger->pos.x, 360, 1e-2);
    EXPECT_NEAR(finger->pos.y, 320, 1e-2);
    auto lift = win_->Translate(Finger(SDL_FINGERUP, 0.5f, 0.25f, 7));
    ASSERT_TRUE(lift);
    EXPECT_EQ(lift->type, T::PointerUp);
    EXPECT_FALSE(lift->pressed);
}

TEST_F(DummyWindowTest, KeysAndQuit) {
    using T = WindowEvent::Type;
    auto space = win_->Translate(KeyEvent(SDL_KEYDOWN, SDLK_SPACE));
    ASSERT_TRUE(space);
    EXPECT_EQ(space->type, T::KeyDown);
    EXPECT_EQ(space->key, Key::Space);
    EXPECT_FALSE(space->repeat);
    auto held = win_->Translate(KeyEvent(SDL_KEYDOWN, SDLK_SPACE, 1));
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->repeat);
    auto esc = win_->Translate(KeyEvent(SDL_KEYUP, SDLK_ESCAPE));
    ASSERT_TRUE(esc);
    EXPECT_EQ(esc->type, T::KeyUp);
    EXPECT_EQ(esc->key, Key::Escape);
    EXPECT_FALSE(win_->Translate(KeyEvent(SDL_KEYDOWN, SDLK_q)));

    SDL_Event quit;
    SDL_zero(quit);
    quit.type = SDL_QUIT;
    SDL_Event click = Mouse(SDL_MOUSEBUTTONDOWN, 225, 400);
    // SDL_PushEvent copies the event, and the queue keeps its order, so the click must come out
    // before the quit. SetUp has already emptied the queue, which makes the exact count of two
    // meaningful.
    SDL_PushEvent(&click);
    SDL_PushEvent(&quit);
    const std::vector<WindowEvent> got = win_->PollEvents();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type, T::PointerDown);
    EXPECT_EQ(got[1].type, T::Quit);
}

TEST_F(DummyWindowTest, ResizeChangesTheMappingAndBarsAreOutsideTheCanvas) {
    SDL_SetWindowSize(win_->Handle(), 1000, 1000);
    bool resized = false;
    for (const WindowEvent& e : win_->PollEvents()) {
        if (e.type != WindowEvent::Type::Resize) continue;
        resized = true;
        EXPECT_EQ(e.width, 1000);
        EXPECT_EQ(e.height, 1000);
    }
    ASSERT_TRUE(resized);
    // The canvas now fits by height at 1000 / 1280 = 0.78125, making it 562.5 pixels wide with
    // bars of 218.75 on each side. So x = 500 gives (500 - 218.75) / 0.78125 = 360.
    auto centre = win_->Translate(Mouse(SDL_MOUSEBUTTONDOWN, 500, 500));
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->pos.x, 360, 1e-3);
    EXPECT_NEAR(centre->pos.y, 640, 1e-3);
    // Inside the left bar: (100 - 218.75) / 0.78125 = -152. The press is still reported, only
    // flagged as outside the canvas.
    auto bar = win_->Translate(Mouse(SDL_MOUSEBUTTONDOWN, 100, 500));
    ASSERT_TRUE(bar);
    EXPECT_LT(bar->pos.x, 0);
    EXPECT_FALSE(bar->inCanvas);
}

TEST_F(DummyWindowTest, VisibilityFollowsMinimiseHideAndRestore) {
    auto windowEvent = [](Uint8 what) {
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    // The order matters, as each step starts from the state the previous one left. Losing focus
    // while minimised, for instance, must not make the window visible again.
    struct Step {
        Uint8 event;
        bool visible;
    } steps[] = {
        {SDL_WINDOWEVENT_MINIMIZED, false}, {SDL_WINDOWEVENT_FOCUS_LOST, false}, {SDL_WINDOWEVENT_RESTORED, true},
        {SDL_WINDOWEVENT_HIDDEN, false},    {SDL_WINDOWEVENT_SHOWN, true},       {SDL_WINDOWEVENT_MINIMIZED, false},
        {SDL_WINDOWEVENT_MAXIMIZED, true},
    };
    EXPECT_TRUE(win_->Visible());
    for (const Step& s : steps) {
        // Translate returns nothing here but still updates what Visible reports.
        EXPECT_FALSE(win_->Translate(windowEvent(s.event))) << "the game itself has no use for it";
        // Converted to int because a Uint8 would be printed as a character.
        EXPECT_EQ(win_->Visible(), s.visible) << "after window event " << int{s.event};
    }
    EXPECT_GT(win_->RefreshRate(), 0.0);
}

TEST_F(DummyWindowTest, DrawsIntoTheWindow) {
    DrawList l;
    l.Rect({0, 0, 720, 1280}, Color(10, 200, 30));
    ASSERT_TRUE(win_->Painter().Draw(l)) << win_->Painter().LastError();
    Uint32 px = 0;
    // The middle pixel of the 450 x 800 window, well inside the rectangle that fills the canvas.
    const SDL_Rect one{225, 400, 1, 1};
    // Read before Present, since SDL does not guarantee the back buffer's contents afterwards.
    // RGBA32 names a byte order, so the bytes are red, green, blue and alpha on any machine.
    ASSERT_EQ(SDL_RenderReadPixels(win_->RendererHandle(), &one, SDL_PIXELFORMAT_RGBA32, &px, 4), 0)
        << SDL_GetError();
    const Uint8* c = reinterpret_cast<const Uint8*>(&px);
    EXPECT_EQ(c[0], 10);
    EXPECT_EQ(c[1], 200);
    EXPECT_EQ(c[2], 30);
    EXPECT_TRUE(win_->Present(l));
}

}  // namespace
}  // namespace zt
