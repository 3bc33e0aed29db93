#include "content/PanelSwitch.hpp"

#include "platform/engine/SceneObject.hpp"

namespace zt {

void PanelSwitch::Open() {
    if (SceneObject* p = panel.Get()) {
        // Drawn above the rest of the window, and refreshed by its own controllers on showing.
        p->SetAsLastSibling();
        p->SetActive(true);
    }
}

void PanelSwitch::Close() {
    if (SceneObject* p = panel.Get()) p->SetActive(false);
}

}  // namespace zt
