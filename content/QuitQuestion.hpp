#pragma once
// The small "Quit?" window that Escape opens when no other window is open. Its quit button
// (or Escape again) asks the host to end the game; the host saves and closes as on any quit.
#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class Engine;

// Read by the host loop after every frame; one per engine.
struct QuitRequest {
    bool requested = false;
};

class QuitQuestion : public Component {
    ZT_COMPONENT(QuitQuestion)
public:
    void Quit();
    void Stay();

    static bool Requested(Engine& engine);

    template <typename B>
    static void Reflect(B& b) {
        ZT_OP(b, Quit);
        ZT_OP(b, Stay);
    }
};

}  // namespace zt
