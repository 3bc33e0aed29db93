#pragma once
// Currency icon filling its rect: "gold" coin, "exp" star, "diamond" gem. Used in the top
// bar and by reward bursts; an unknown kind draws nothing rather than a wrong currency.
#include <string>

#include "platform/engine/Component.hpp"

namespace zt {

class BurstIconView : public Component {
    ZT_COMPONENT(BurstIconView)
public:
    static constexpr float kDesignSize = 100;
    std::string kind = "gold";

    void Draw(DrawList& out, const RectF& rect, float alpha) override;
};

}  // namespace zt
