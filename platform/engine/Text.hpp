#pragma once
#include <string>

#include "platform/engine/Component.hpp"

namespace zt {

class Text : public Component {
    ZT_COMPONENT(Text)
public:
    std::string text;
    float fontSize = 32;
    Color color{255, 255, 255};
    TextAlign align = TextAlign::Center;
    bool bold = false;
    bool outline = false;  // a dark rim, for text drawn on art rather than on a panel
    bool raycastTarget = false;
    void Draw(DrawList& out, const RectF& rect, float alpha) override;
};

}  // namespace zt
