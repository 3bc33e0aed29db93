/*
 * Maps world pixels to canvas pixels around a centre worked out on each call, from the followed
 * object plus an offset or, with none, from the camera's own object.
 */
#include "platform/engine/Camera.hpp"

#include <cmath>

#include "platform/engine/SceneObject.hpp"

namespace zt {

void Camera::AttachTo(SceneObject* target) {
    // Read before follow_ changes, since Centre depends on it.
    const Vec2 here = Centre();
    follow_ = target;
    if (target) {
        const RectF t = target->WorldRect();
        offset_ = here - Vec2{t.x, t.y};
    }
}

SceneObject* Camera::Attached() const { return follow_.Get(); }

Vec2 Camera::Centre() const {
    if (const SceneObject* t = follow_.Get()) {
        const RectF r = t->WorldRect();
        return Vec2{r.x, r.y} + offset_;
    }
    const RectF r = gameObject().WorldRect();
    return {r.x, r.y};
}

float Camera::Scale() const {
    const float units = orthographicSize * pixelsPerUnit;
    // A broken size shows the world as authored rather than nothing at all.
    if (!std::isfinite(units) || !(units > 0)) return 1.0f;
    // Size 4 at 160 pixels per unit gives 640 / 640 = 1; size 8 gives 0.5.
    return kCanvasH * 0.5f / units;
}

Vec2 Camera::WorldToCanvas(Vec2 world) const {
    return (world - Centre()) * Scale() + Vec2{kCanvasW * 0.5f, kCanvasH * 0.5f};
}

}  // namespace zt
