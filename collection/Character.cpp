/*
 * Keeps a cat's worn items, its look and its animator flag in step with the saved positions.
 * ChangeEquipment saves a new position, through ChangeSkin when there is one so the skeleton is
 * rebuilt too, and then UpdateCurrentEquipment reads all four slots again.
 */
#include "collection/Character.hpp"

#include "collection/CollectionKeys.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace zt {
namespace {
const std::string kNoName;
}

void Character::Start() {
    CheckAnimEquip(false);
    UpdateCurrentEquipment();
}

const std::string& Character::CharName() const {
    const ChangeSkin* cs = changeSkin.Get();
    return cs ? cs->CharName : kNoName;
}

void Character::UpdateCurrentEquipment() {
    // Lowered first because FindEquipment only ever raises the flag; without this, taking a shirt
    // off would leave it set.
    CheckAnimEquip(false);
    myEquipment.current_Skin = FindEquipment("Skin-SetCurrent", myEquipment.all_Skin, 0);
    myEquipment.curent_Hood = FindEquipment("Hood-SetCurrent", myEquipment.all_Hood, -1);
    myEquipment.current_Shirt = FindEquipment("Shirt-SetCurrent", myEquipment.all_Shirt, -1);
    myEquipment.current_Mask = FindEquipment("Mask-SetCurrent", myEquipment.all_Mask, -1);
}

const EquipmentInformation* Character::FindEquipment(const std::string& pref,
                                                     const std::vector<EquipmentInformation>& set, int defaultValue) {
    const int saved = engine().Require<PrefStore>().Get(keys::WornSlot(pref, CharName(), defaultValue));
    const int index = ChangeSkin::WornIndex(saved, set.size(), defaultValue);
    if (index < 0) return nullptr;
    // Shirt 0 counts as worn but leaves the flag down; only positions from 1 up raise it.
    if (index != 0 && pref == "Shirt-SetCurrent") CheckAnimEquip(true);
    // Points into the caller's list, so it lasts only until that list is resized or replaced.
    return &set[static_cast<size_t>(index)];
}

void Character::CheckAnimEquip(bool isEquip) {
    // Only the second cat has a look for a worn shirt.
    const bool second = engine().Require<PrefStore>().Get(keys::CurrentCharacter) == 1;
    if (Animator* anim = myAnimator.Get()) anim->SetBool("IsHaveCustom", isEquip && second);
}

void Character::ChangeEquipment(EquipType type, int32_t value) {
    const std::string pref = std::string(EquipTypeName(type)) + "-SetCurrent";
    if (ChangeSkin* cs = changeSkin.Get()) {
        cs->ChangeSkinPref(pref, value);
    } else {
        engine().Require<PrefStore>().Set(keys::WornSlot(pref, CharName(), -1), value);
    }
    UpdateCurrentEquipment();
}

}  // namespace zt
