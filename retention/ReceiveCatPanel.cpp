/*
 * Destroys the parent of its own object; without a parent nothing happens.
 */
#include "retention/ReceiveCatPanel.hpp"

#include "platform/engine/SceneObject.hpp"

namespace zt {

void ReceiveCatPanel::DoneReceive() {
    if (SceneObject* panel = gameObject().Parent()) panel->Destroy();
}

}  // namespace zt
