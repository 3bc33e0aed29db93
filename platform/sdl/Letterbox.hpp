#pragma once
// Maps the portrait canvas onto an output of any size: uniform scale to fit,
// centred, the rest left as bars.
#include "platform/engine/DrawList.hpp"

namespace zt {

class Letterbox {
public:
    static constexpr int kCanvasWidth = 720;
    static constexpr int kCanvasHeight = 1280;

    // Identity: an output exactly the canvas size.
    Letterbox() = default;
    // An output with no area (a minimised window) keeps the identity mapping,
    // so the inverse never divides by zero.
    static Letterbox Fit(int outputWidth, int outputHeight);

    Vec2 CanvasToScreen(Vec2 canvas) const;
    Vec2 ScreenToCanvas(Vec2 screen) const;
    // Canvas area in output pixels.
    RectF Viewport() const;
    float Scale() const { return scale_; }
    int OutputWidth() const { return outW_; }
    int OutputHeight() const { return outH_; }

    static bool InCanvas(Vec2 canvas);

private:
    float scale_ = 1.0f;
    float offsetX_ = 0.0f, offsetY_ = 0.0f;
    int outW_ = kCanvasWidth, outH_ = kCanvasHeight;
};

}  // namespace zt
