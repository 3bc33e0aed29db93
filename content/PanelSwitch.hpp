#pragma once
// Shows and hides one panel of a window from the window's own buttons (the upgrade window's
// stat panel), so a small panel needs no window bar entry of its own.
#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class PanelSwitch : public Component {
    ZT_COMPONENT(PanelSwitch)
public:
    Ref<SceneObject> panel;

    void Open();
    void Close();

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, panel);
        ZT_OP(b, Open);
        ZT_OP(b, Close);
    }
};

}  // namespace zt
