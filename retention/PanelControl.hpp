#pragma once
// Button operations of pop-up panels that reach the window bar.
#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class PanelControl : public Component {
    ZT_COMPONENT(PanelControl)
public:
    void DestroyMe();
    void OpenShop(int indexTab);
    void CloseAllTabs();

    template <typename B>
    static void Reflect(B& b) {
        ZT_OP(b, DestroyMe);
        ZT_OP(b, OpenShop);
        ZT_OP(b, CloseAllTabs);
    }
};

}  // namespace zt
