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
    out.Art(rect, ArtFor(RoomFor(image ? image->sprite : std::string())), Color().WithAlpha(alpha));
}

}  // namespace zt
