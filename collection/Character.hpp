#pragma once
// One playable cat: its catalogue with the worn items, its animator and its skeleton.
#include <cstdint>
#include <string>
#include <vector>

#include "collection/ChangeSkin.hpp"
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
    Ref<ChangeSkin> changeSkin;

    void Start() override;

    // Re-reads the four saved positions and sets the worn items of myEquipment.
    void UpdateCurrentEquipment();
    const EquipmentInformation* FindEquipment(const std::string& pref, const std::vector<EquipmentInformation>& set,
                                              int defaultValue);
    void CheckAnimEquip(bool isEquip);
    // Wears item `value` of the slot's list; the caller has checked that it is owned.
    void ChangeEquipment(EquipType type, int32_t value);

    // The cat's name in saved keys ("" without a skin builder).
    const std::string& CharName() const;

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, myAnimator);
        ZT_FIELD(b, skeletonGraphic);
        ZT_FIELD(b, changeSkin);
    }
};

}  // namespace zt
