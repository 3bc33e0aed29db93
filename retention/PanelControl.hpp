#pragma once
// Button operations of pop-up panels that reach the window bar.
#include "platform/engine/Component.hpp"

namespace zt {

class PanelControl : public Component {
    ZT_COMPONENT(PanelControl)
public:
    void DestroyMe();
    void OpenShop(int indexTab);
    void CloseAllTabs();

    template <typename B>
    static void Reflect(B& b) {
        b.Op("DestroyMe", &PanelControl::DestroyMe);
        b.Op("OpenShop", &PanelControl::OpenShop);
        b.Op("CloseAllTabs", &PanelControl::CloseAllTabs);
    }
};

}  // namespace zt
