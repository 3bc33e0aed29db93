#pragma once
#include <string>

#include "platform/engine/Component.hpp"

namespace zt {

// A coloured shape; `enabled` (the component flag) hides it; fillAmount crops it.
class Image : public Component {
    ZT_COMPONENT(Image)
public:
    enum class Shape { Rect, Ellipse };
    enum class Fill { None, Horizontal, Vertical };
    Color color{255, 255, 255};
    Shape shape = Shape::Rect;
    float cornerRadius = 0;
    Fill fillMethod = Fill::None;
    float fillAmount = 1;  // 0..1
    std::string sprite;    // a named picture the view layer may draw over the shape
    std::string art;       // when set, content/art/NAME.svg drawn in the rect instead of the shape, tinted by color
    bool raycastTarget = true;
    // Where a repeating picture starts, in multiples of its own size; a view that draws a
    // repeating layer reads it, the plain shape ignores it.
    Vec2 textureOffset;
    void Draw(DrawList& out, const RectF& rect, float alpha) override;
};

}  // namespace zt
