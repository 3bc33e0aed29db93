#pragma once
// Removes its object a fixed time after it appears: warnings and pop-ups go by themselves.
#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class DestroyAfter : public Component {
    ZT_COMPONENT(DestroyAfter)
public:
    float time = 1.5f;  // seconds of game time
    void Start() override;

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, time);
    }

private:
    Routine Later();
};

}  // namespace zt
