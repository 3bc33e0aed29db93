#pragma once
// The room behind the treadmill, one picture per room (content/art/room/). Which room is
// chosen by the sprite name of the Image on the same object ("Background 1".."Background 3"),
// so the game's background switch only has to change that sprite.
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/engine/DrawList.hpp"

namespace zt {

class RoomBackgroundView : public Component {
    ZT_COMPONENT(RoomBackgroundView)
public:
    enum class Room { Living, NightLoft, Veranda };
    // Unknown or empty names fall back to the living room.
    static Room RoomFor(const std::string& sprite);
    // The room's picture, an art name ("room/living").
    static const char* ArtFor(Room room);
    // The plain wall and floor colours that continue the picture past its edges.
    struct Surround {
        Color wall, floor;
    };
    static Surround SurroundFor(Room room);

    void Draw(DrawList& out, const RectF& rect, float alpha) override;
};

}  // namespace zt
