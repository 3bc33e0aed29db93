#include "collection/UIAnimationSkin.hpp"

#include "collection/ChangeSkin.hpp"

namespace zt {

void UIAnimationSkin::UpdateCombinedSkin() {
    SkeletonAnimation* anim = skeletonGraphic.Get();
    if (!anim) return;
    characterSkin = SkeletonSkin{"character-base", {}};
    for (const std::string* name : {&nameSkin, &nameHood, &nameShirt, &nameMask}) {
        if (const SkeletonSkin* skin = anim->skeleton.FindSkin(*name)) {
            characterSkin.AddSkin(*skin);
        } else {
            LogError("UIAnimationSkin: the skeleton has no skin \"" + *name + "\"");
        }
    }
    ApplyCombinedSkin(anim->skeleton, characterSkin);
}

}  // namespace zt
