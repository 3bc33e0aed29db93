/*
 * A drawable component around one float, which outside code changes through SetValue.
 */
#pragma once
#include <functional>

#include "platform/engine/Component.hpp"

namespace zt {

class Slider : public Component {
    ZT_COMPONENT(Slider)
public:
    float minValue = 0, maxValue = 1;
    Color background{60, 60, 60}, fill{250, 200, 60};
    float Value() const { return value_; }
    void SetValue(float v);
    std::function<void(float)> onValueChanged;
    void Draw(DrawList& out, const RectF& rect, float alpha) override;

private:
    // Starts at 0 even when minValue is set above that.
    float value_ = 0;
};

}  // namespace zt
