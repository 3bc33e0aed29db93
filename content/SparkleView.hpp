#pragma once
// A burst of sparkles that spreads and fades from the centre of its rect; every activation
// plays it once from the start.
#include "platform/engine/Component.hpp"

namespace zt {

class SparkleView : public Component {
    ZT_COMPONENT(SparkleView)
public:
    float duration = 1.0f;
    int rays = 12;
    Color color{255, 230, 120};

    void OnEnable() override { t_ = 0; }
    void Update() override;
    void Draw(DrawList& out, const RectF& rect, float alpha) override;

private:
    float t_ = 0;
};

}  // namespace zt
