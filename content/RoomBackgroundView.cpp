#include "content/RoomBackgroundView.hpp"

#include "platform/engine/Image.hpp"
#include "platform/engine/SceneObject.hpp"

namespace zt {

RoomBackgroundView::Room RoomBackgroundView::RoomFor(const std::string& sprite) {
    if (sprite == "Background 2") return Room::NightLoft;
    if (sprite == "Background 3") return Room::Veranda;
    return Room::Living;
}

const char* RoomBackgroundView::ArtFor(Room room) {
    switch (room) {
        case Room::NightLoft: return "room/night-loft";
        case Room::Veranda: return "room/veranda";
        case Room::Living: break;
    }
    return "room/living";
}

void RoomBackgroundView::Draw(DrawList& out, const RectF& rect, float alpha) {
    // Authored on the full 720 x 1280 canvas; the picture keeps its proportions in the rect.
    if (!(rect.w > 0) || !(rect.h > 0) || !(alpha > 0.001f)) return;
    const Image* image = gameObject().GetComponent<Image>();
    const Room room = RoomFor(image ? image->sprite : std::string());
    // When the camera widens past the picture, the room's wall and floor go on around it,
    // far enough for a view 1.6 times the canvas (no larger: huge shapes cost a software
    // renderer dearly).
    const float sx = rect.w / 720, sy = rect.h / 1280;
    const Surround s = SurroundFor(room);
    out.Rect({rect.x - 240 * sx, rect.y - 400 * sy, 1200 * sx, 1280 * sy}, s.wall.WithAlpha(alpha));
    out.Rect({rect.x - 240 * sx, rect.y + 880 * sy, 1200 * sx, 800 * sy}, s.floor.WithAlpha(alpha));
    out.Art(rect, ArtFor(room), Color().WithAlpha(alpha));
}

RoomBackgroundView::Surround RoomBackgroundView::SurroundFor(Room room) {
    switch (room) {
        case Room::NightLoft: return {Color(40, 48, 86), Color(58, 58, 86)};
        case Room::Veranda: return {Color(150, 206, 240), Color(228, 194, 150)};
        case Room::Living: break;
    }
    return {Color(247, 233, 212), Color(198, 146, 102)};
}

}  // namespace zt
