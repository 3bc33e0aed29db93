#pragma once
// A tutorial pointer: an arrow that bobs towards what it points at, on unscaled time so it
// keeps moving while a boost scales the game's time.
#include "platform/engine/Component.hpp"

namespace zt {

class TutorialPointerView : public Component {
    ZT_COMPONENT(TutorialPointerView)
public:
    float bob = 14;               // canvas units, along the way the arrow points
    float angle = 0;              // degrees, clockwise on screen; 0 points straight down
    float bobsPerSecond = 1.4f;

    void Draw(DrawList& out, const RectF& rect, float alpha) override;
};

}  // namespace zt
