#pragma once
// A cat shown inside a window, in a fixed outfit of four named skins, whatever the player wears.
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"
#include "platform/skeleton/Skeleton.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"

namespace zt {

class UIAnimationSkin : public Component {
    ZT_COMPONENT(UIAnimationSkin)
public:
    Ref<SkeletonAnimation> skeletonGraphic;
    std::string nameSkin;
    std::string nameHood;
    std::string nameShirt;
    std::string nameMask;
    SkeletonSkin characterSkin{"character-base", {}};

    // Dressed each time it is shown, and at its start for one made shown before its names
    // were set.
    void OnEnable() override { UpdateCombinedSkin(); }
    void Start() override { UpdateCombinedSkin(); }
    void UpdateCombinedSkin();

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, skeletonGraphic);
        ZT_FIELD(b, nameSkin);
        ZT_FIELD(b, nameHood);
        ZT_FIELD(b, nameShirt);
        ZT_FIELD(b, nameMask);
    }
};

}  // namespace zt
