#pragma once
// "Tap to run" hint: a pointing hand that presses down while rings spread from its
// fingertip. Pulses on unscaled time so it keeps moving while the game is paused.
#include "platform/engine/Component.hpp"

namespace zt {

class TapHintView : public Component {
    ZT_COMPONENT(TapHintView)
public:
    static constexpr float kDesignW = 160, kDesignH = 200;
    float pulsesPerSecond = 0.9f;

    void Draw(DrawList& out, const RectF& rect, float alpha) override;
};

}  // namespace zt
