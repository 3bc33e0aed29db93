#include "content/RaceLayerView.hpp"

#include <cmath>

#include "platform/engine/Camera.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/SceneObject.hpp"

namespace zt {

void RaceLayerView::Update() {
    const Camera* cam = engine().Find<Camera>();
    SceneObject& o = gameObject();
    if (!cam) return;
    const float scale = cam->Scale();
    if (!(scale > 0)) return;
    // A repeat of margin on each side: the view may widen before the next frame's update.
    const float viewW = Camera::kCanvasW / scale + 2 * tileW;
    const SceneObject* parent = o.Parent();
    const float parentX = parent ? parent->WorldRect().x : 0;
    o.rect.x = cam->Centre().x - viewW * 0.5f - parentX;
    o.rect.w = viewW;
}

void RaceLayerView::Draw(DrawList& out, const RectF& rect, float alpha) {
    if (!(rect.w > 0) || !(rect.h > 0) || !(tileW > 0) || !(tileH > 0)) return;
    if (fill.a > 0) out.Rect(rect, fill.WithAlpha(alpha));
    if (art.empty()) return;
    const Image* image = gameObject().GetComponent<Image>();
    const float off = image ? image->textureOffset.x : 0;
    // The track stays where it is in the world, so hurdles and the finish line move with it;
    // a far layer travels with the camera and only its scroll moves it, slower than the track.
    const float start = (anchoredToWorld ? std::floor(rect.x / tileW) * tileW : rect.x) - off * tileW;
    const float y = alignBottom ? rect.y + rect.h - tileH : rect.y;
    const Color tint = Color(255, 255, 255).WithAlpha(alpha);
    for (float x = start - tileW; x < rect.x + rect.w; x += tileW)
        if (x + tileW > rect.x) out.Art({x, y, tileW + 1, tileH}, art, tint);
}

}  // namespace zt
