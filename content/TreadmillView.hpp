#pragma once
// The running machine seen from the side, console at the front (right), as pictures under
// content/art/treadmill/. The belt's slats scroll left and its rollers turn at the speed the
// game sets every frame, so the runner seems to move.
#include "platform/engine/Component.hpp"

namespace zt {

class TreadmillView : public Component {
    ZT_COMPONENT(TreadmillView)
public:
    // Authored size; the drawing stretches to the object's rect.
    static constexpr float kDesignW = 520, kDesignH = 220;
    static constexpr float kSlatSpacing = 30;  // design px between slat starts

    float beltSpeed = 0;        // m/s, set by the game
    float pixelsPerMeter = 40;  // canvas px the belt moves per metre

    // How far the belt has moved, in design px, kept within [0, kSlatSpacing).
    float ScrollOffset() const { return offset_; }

    void Update() override;
    void Draw(DrawList& out, const RectF& rect, float alpha) override;

private:
    float offset_ = 0;
};

}  // namespace zt
