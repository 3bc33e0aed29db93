#pragma once
// One input or window event as the host loop consumes it, already mapped to
// canvas coordinates.
#include <cstdint>

#include "platform/engine/DrawList.hpp"
#include "platform/engine/Input.hpp"

namespace zt {

// Key is the engine's (platform/engine/Input.hpp), so events pass straight to the game.
struct WindowEvent {
    enum class Type { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Quit, Resize } type = Type::Quit;

    // Pointer events: position on the canvas (720 x 1280, may lie outside it
    // when the pointer is over a letterbox bar), and which pointer.
    Vec2 pos;
    bool inCanvas = false;
    bool touch = false;         // finger rather than mouse
    std::int64_t pointerId = 0; // 0 for the mouse, the finger id for touch
    bool pressed = false;       // PointerMove: left button or finger is down

    // Key events.
    Key key = Key::Unknown;
    bool repeat = false;

    // Resize: new output size in pixels.
    int width = 0, height = 0;
};

}  // namespace zt
