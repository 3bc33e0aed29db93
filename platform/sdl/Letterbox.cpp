/*
 * Computes one scale and two offsets in Fit, which the point conversions and Viewport then share,
 * so drawing and input positions agree.
 */
#include "platform/sdl/Letterbox.hpp"

#include <algorithm>

namespace zt {

Letterbox Letterbox::Fit(int outputWidth, int outputHeight) {
    Letterbox lb;
    if (outputWidth <= 0 || outputHeight <= 0) return lb;
    const float w = static_cast<float>(outputWidth);
    const float h = static_cast<float>(outputHeight);
    // The tighter axis decides: 1920x1080 gives min(2.667, 0.84375), so the canvas is 607.5 wide
    // with bars of 656.25 on each side.
    lb.scale_ = std::min(w / kCanvasWidth, h / kCanvasHeight);
    lb.offsetX_ = (w - kCanvasWidth * lb.scale_) * 0.5f;
    lb.offsetY_ = (h - kCanvasHeight * lb.scale_) * 0.5f;
    lb.outW_ = outputWidth;
    lb.outH_ = outputHeight;
    return lb;
}

Vec2 Letterbox::CanvasToScreen(Vec2 canvas) const {
    return {canvas.x * scale_ + offsetX_, canvas.y * scale_ + offsetY_};
}

// Points on the bars map outside the canvas; InCanvas can tell them apart.
Vec2 Letterbox::ScreenToCanvas(Vec2 screen) const {
    return {(screen.x - offsetX_) / scale_, (screen.y - offsetY_) / scale_};
}

RectF Letterbox::Viewport() const {
    return {offsetX_, offsetY_, kCanvasWidth * scale_, kCanvasHeight * scale_};
}

bool Letterbox::InCanvas(Vec2 canvas) {
    return RectF{0, 0, kCanvasWidth, kCanvasHeight}.Contains(canvas);
}

}  // namespace zt
