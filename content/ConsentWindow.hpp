#pragma once
// The consent framework's form on the desktop: shown while the framework waits for the
// player's answer; the answer goes back to the framework, which stores it.
#include "platform/engine/Component.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class ConsentWindow : public Component {
    ZT_COMPONENT(ConsentWindow)
public:
    Ref<SceneObject> window;

    void Update() override;
    void Accept();
    void Decline();

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, window);
        ZT_OP(b, Accept);
        ZT_OP(b, Decline);
    }

private:
    void Answer(bool accept);
};

}  // namespace zt
