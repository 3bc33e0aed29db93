#pragma once
// The room behind the treadmill, drawn from primitives. Which room is chosen by the sprite
// name of the Image on the same object ("Background 1".."Background 3"), so the game's
// background switch only has to change that sprite.
#include <string>

#include "platform/engine/Component.hpp"

namespace zt {

class RoomBackgroundView : public Component {
    ZT_COMPONENT(RoomBackgroundView)
public:
    enum class Room { Living, NightLoft, Veranda };
    // Unknown or empty names fall back to the living room.
    static Room RoomFor(const std::string& sprite);

    void Draw(DrawList& out, const RectF& rect, float alpha) override;
};

}  // namespace zt
