#pragma once
// One playable cat: its catalogue with the worn items, its animator and its skeleton.
#include <string>

#include "collection/EquipmentInformation.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"

namespace zt {

class Character : public Component {
    ZT_COMPONENT(Character)
public:
    EquipmentGroup myEquipment;
    Ref<Animator> myAnimator;
    Ref<SkeletonAnimation> skeletonGraphic;
    std::string CharName;

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, myAnimator);
        ZT_FIELD(b, skeletonGraphic);
    }
};

}  // namespace zt
