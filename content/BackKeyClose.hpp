#pragma once
// Marks a window or panel that the back key (Escape on the desktop) closes, by pressing its
// own close control as the player would, so the window's close logic runs unchanged.
#include "platform/engine/Button.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class Engine;

class BackKeyClose : public Component {
    ZT_COMPONENT(BackKeyClose)
public:
    Ref<Button> closeButton;

    // Presses the close control of the topmost open window (the last one drawn); false when
    // no window is open.
    static bool PressTopmost(Engine& engine);

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, closeButton);
    }
};

}  // namespace zt
