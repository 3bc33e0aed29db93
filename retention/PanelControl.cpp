/*
 * Forwards panel buttons to the window bar, looked up at each press, and lets a panel remove its
 * own object. Without a bar, a shop request is logged and a close request does nothing.
 */
#include "retention/PanelControl.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"
#include "retention/ButtonWindowSetControl.hpp"

namespace zt {

void PanelControl::DestroyMe() { gameObject().Destroy(); }

void PanelControl::OpenShop(int indexTab) {
    if (ButtonWindowSetControl* bar = engine().Find<ButtonWindowSetControl>())
        bar->ChangeWindow(ButtonWindowSetControl::kShop, indexTab);
    else
        LogError("no window bar to open the shop from");
}

void PanelControl::CloseAllTabs() {
    if (ButtonWindowSetControl* bar = engine().Find<ButtonWindowSetControl>()) bar->Close();
}

}  // namespace zt
