/*
 * Moves the camera to this object and sets its view on activation.
 */
#include "core/GetCamera.hpp"

namespace zt {

void GetCamera::OnEnable() {
    Camera* c = cam.Get();
    if (!c) return;
    c->AttachTo(&gameObject());
    c->backgroundColor = background;
    c->orthographicSize = width;
}

}  // namespace zt
