/*
 * Each frame picks a wanted view size from the runner's speed or, with a rival, from the gap
 * between the two, bounds it and eases the camera towards it. The same gap drives the lead and
 * trail pointers.
 */
#include "core/CameraZoomControl.hpp"

#include <algorithm>
#include <cmath>

#include "core/DisplayFormat.hpp"
#include "core/PlayerController.hpp"
#include "core/SafeMath.hpp"
#include "platform/engine/SceneObject.hpp"

namespace zt {

void CameraZoomControl::Start() {
    ShowPointer(0, false);
    ShowPointer(1, false);
}

void CameraZoomControl::ShowPointer(size_t index, bool shown) {
    if (index < pointer.size())
        if (SceneObject* o = pointer[index].Get()) o->SetActive(shown);
}

Vec2 CameraZoomControl::Gap() const {
    const PlayerController* p = player.Get();
    const SceneObject* r = rival.Get();
    // A zero gap reads as neither runner leading, so CheckMeter hides both pointers.
    if (!p || !r) return {};
    const RectF a = p->gameObject().WorldRect(), b = r->WorldRect();
    const GetCamera* holder = camControl.Get();
    const Camera* c = holder ? holder->cam.Get() : nullptr;
    // Falling back to 1 avoids dividing by zero when there is no camera or its scale is unset.
    const float ppu = c && c->pixelsPerUnit > 0 ? c->pixelsPerUnit : 1.0f;
    return Vec2{a.x - b.x, a.y - b.y} * (1.0f / ppu);
}

void CameraZoomControl::Update() {
    GetCamera* holder = camControl.Get();
    Camera* cam = holder ? holder->cam.Get() : nullptr;
    const PlayerController* p = player.Get();
    if (!cam || !p) return;
    currentSize = 0;
    float wanted = 0, weight = 1;
    // Once done, wanted stays 0, so the view settles at holder->width.
    if (isDone) {
        ShowPointer(0, false);
        ShowPointer(1, false);
    } else {
        const bool withRival = rival.Get() != nullptr;
        if (withRival) {
            CheckMeter();
            const Vec2 g = Gap();
            distance = std::hypot(g.x, g.y);
            // Between 2.5 and maxdistanceCounting the view eases more slowly: 0.45 * 0.05 covers
            // 2.25% of the remaining way per frame instead of 5%.
            weight = distance > 2.5f && distance < maxdistanceCounting ? 0.45f : 1.0f;
        }
        // Alone, speed 12 asks for 6. With a rival, a gap of 2 asks for 10, which the default
        // target cuts to 8.
        wanted = withRival ? distance * 1.5f + 7 : p->currentSpeed * 0.5f;
    }
    currentSize = wanted;
    if (p->countSet < 0.1f) {  // the player stopped tapping
        wanted = 0;
        weight = 0.8f;
    }
    // The outer max makes holder->width win even over a smaller target.
    currentSize = std::max(holder->width, std::min(wanted, target));
    const float f = std::clamp(weight * speedLerpCam, 0.0f, 1.0f);
    const float size = cam->orthographicSize + (currentSize - cam->orthographicSize) * f;
    if (std::isfinite(size)) cam->orthographicSize = size;
}

void CameraZoomControl::CheckMeter() {
    const float d = Gap().x;
    // Only the horizontal gap counts: 12 shows pointer 0, -12 shows pointer 1, and exactly 10
    // shows neither.
    if (d > distanceStartShowPointer) {
        ShowPointer(0, true);
        ShowPointer(1, false);
        if (!pointerText.empty())
            if (Text* t = pointerText[0].Get()) t->text = FromMeterToMore(TruncToInt(d));
    } else if (d < -distanceStartShowPointer) {
        ShowPointer(1, true);
        ShowPointer(0, false);
        if (pointerText.size() > 1)
            if (Text* t = pointerText[1].Get()) t->text = FromMeterToMore(TruncToInt(-d));
    } else {
        ShowPointer(0, false);
        ShowPointer(1, false);
    }
}

}  // namespace zt
