#pragma once
// A button that hides and shows a panel without deactivating it: one press makes it see-through
// and deaf to presses, the next brings it back.
#include "platform/engine/CanvasGroup.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class CanvasGroupControl : public Component {
    ZT_COMPONENT(CanvasGroupControl)
public:
    Ref<CanvasGroup> panel;

    void ChangeState();

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, panel);
        ZT_OP(b, ChangeState);
    }
};

}  // namespace zt
