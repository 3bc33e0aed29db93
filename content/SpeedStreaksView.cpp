#include "content/SpeedStreaksView.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.hpp"
#include "platform/engine/Image.hpp"

namespace zt {
namespace {
// One repeat of the pattern, in fractions of a repeat: row height, dash start and length.
struct Dash {
    float y, start, length;
};
constexpr Dash kDashes[] = {{0.10f, 0.05f, 0.22f}, {0.35f, 0.48f, 0.30f}, {0.62f, 0.20f, 0.18f},
                            {0.86f, 0.70f, 0.24f}};
}  // namespace

const Image* SpeedStreaksView::OffsetSource() {
    Image* image = image_.Get();
    if (!image) {
        image = gameObject().GetComponent<Image>();
        image_ = image;
    }
    return image;
}

void SpeedStreaksView::Update() {
    const Image* image = OffsetSource();
    const float off = image ? image->textureOffset.x : 0;
    float moved = off - last_;
    if (moved < -0.5f) moved += 1;  // wrapped past the repeat's end
    last_ = off;
    const float dt = engine().time().deltaTime;
    const float want = dt > 0 && fullAtRate > 0 ? std::clamp(moved / dt / fullAtRate, 0.0f, 1.0f) : 0.0f;
    // Eases in and out over about a quarter of a second.
    const float k = std::clamp(dt * 4, 0.0f, 1.0f);
    shown_ += (want - shown_) * k;
    if (!std::isfinite(shown_) || shown_ < 0.01f) shown_ = 0;
}

void SpeedStreaksView::Draw(DrawList& out, const RectF& rect, float alpha) {
    const float a = alpha * shown_;
    if (!(a > 0.01f) || !(rect.w > 0) || !(rect.h > 0)) return;
    const Image* image = gameObject().GetComponent<Image>();
    const float off = image ? image->textureOffset.x : 0;
    const float period = rect.w / kRepeats;
    const float thick = std::max(2.0f, rect.h * 0.025f);
    const Color c = color.WithAlpha(a);
    // Moving left: each repeat starts one offset further to the left; pieces are cut at the rect.
    for (int r = -1; r <= kRepeats; ++r) {
        const float base = rect.x + (static_cast<float>(r) - off) * period;
        for (const Dash& d : kDashes) {
            const float x0 = std::max(base + d.start * period, rect.x);
            const float x1 = std::min(base + (d.start + d.length) * period, rect.x + rect.w);
            if (x1 > x0) out.Rect({x0, rect.y + d.y * rect.h, x1 - x0, thick}, c, thick * 0.5f);
        }
    }
}

}  // namespace zt
