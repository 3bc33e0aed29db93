#pragma once
// The runner: a cartoon cat in side view facing right, composed from whatever the skeleton
// shows in each slot (body, head, ears, tail, legs, hood, shirt, mask), so worn equipment
// changes the drawing by skin composition alone. The leg cycle follows the skeleton's
// track time; the Animator (if any) blends idle into run, adds the super-run aura and the
// jump.
#include <string>
#include <vector>

#include "platform/engine/Component.hpp"

namespace zt {

class Skeleton;

class CatView : public Component {
    ZT_COMPONENT(CatView)
public:
    static constexpr float kDesignW = 240, kDesignH = 200;
    static constexpr float kStridesPerSecond = 2;  // at time scale 1
    static constexpr float kJumpSeconds = 0.4f;

    // The base cat skins and a few one-slot equipment skins.
    static void AddDefaultSkins(Skeleton& skeleton);
    // Skin names that dress cat `catIndex` (0 Blossom, 1 Harle); other indexes get cat 0.
    static std::vector<std::string> DefaultSkinNames(int catIndex);
    // The main colour an attachment is drawn in, from its name's suffix after the last '-'.
    static Color AttachmentColor(const std::string& attachment);
    static Color NeutralColor();

    void Draw(DrawList& out, const RectF& rect, float alpha) override;
};

}  // namespace zt
