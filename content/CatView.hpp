#pragma once
// The runner: a cartoon cat in side view facing right, made of art pieces placed on the
// skeleton's bones (content/art/cat/skeleton.json), each showing whatever the skeleton
// wears in its slot (body, head, ears, tail, legs, hood, shirt, mask), so worn equipment
// changes the drawing by skin composition alone. The leg cycle follows the skeleton's
// track time; the Animator (if any) blends idle into run, adds the super-run aura and the
// jump.
#include <string>
#include <vector>

#include "platform/engine/Component.hpp"

namespace zt {

class Animator;
class SceneObject;
class Skeleton;
class SkeletonAnimation;
class SkeletonGraphic;

class CatView : public Component {
    ZT_COMPONENT(CatView)
public:
    static constexpr float kDesignW = 240, kDesignH = 200;
    static constexpr float kStridesPerSecond = 2;  // at time scale 1
    static constexpr float kJumpSeconds = 0.4f;

    // Every skin of content/art/cat/skins; false (and the reason) when those files are broken.
    static bool AddDefaultSkins(Skeleton& skeleton, std::string* error = nullptr);
    // Skin names that dress cat `catIndex` (0 Blossom, 1 Harle); other indexes get cat 0.
    static std::vector<std::string> DefaultSkinNames(int catIndex);

    void Draw(DrawList& out, const RectF& rect, float alpha) override;

private:
    bool reported_ = false;
};

// What every drawn cat (the player's and the rivals) stands on: a skeleton holding every
// skin of the skin files on its run track, an animator with the runner's states, this view.
struct CatBody {
    SkeletonAnimation* skeleton = nullptr;
    Animator* animator = nullptr;
};
CatBody AddCatBody(SceneObject& o);

// A cat drawn in a window (an interface skeleton) in its default look, its clip started
// each time the window shows it.
SkeletonGraphic* AddCatPicture(SceneObject& o, int catIndex);

}  // namespace zt
