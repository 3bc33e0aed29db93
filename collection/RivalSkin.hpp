#pragma once
// The rival runner of a race in its fixed outfit of four named skins.
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"
#include "platform/skeleton/Skeleton.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"

namespace zt {

class RivalSkin : public Component {
    ZT_COMPONENT(RivalSkin)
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
