/*
 * Dresses a skeleton in four skins given by name and logs each name it lacks; with no skeleton
 * set, it does nothing.
 */
#include "collection/UIAnimationSkin.hpp"

#include "collection/ChangeSkin.hpp"

namespace zt {

void UIAnimationSkin::UpdateCombinedSkin() {
    SkeletonAnimation* anim = skeletonGraphic.Get();
    if (!anim) return;
    const std::vector<std::string> missing =
        DressFixedOutfit(anim->skeleton, characterSkin, {&nameSkin, &nameHood, &nameShirt, &nameMask});
    for (const std::string& name : missing) LogError("UIAnimationSkin: the skeleton has no skin \"" + name + "\"");
}

}  // namespace zt
