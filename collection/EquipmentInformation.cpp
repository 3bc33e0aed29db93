/*
 * Gives the names of the buff and slot values, with a fixed fallback for a number outside the
 * enum.
 */
#include "collection/EquipmentInformation.hpp"

namespace zt {

const char* BuffTypeName(BuffType t) {
    switch (t) {
        case BuffType::None: return "None";
        case BuffType::Exp: return "Exp";
        case BuffType::Gold: return "Gold";
        case BuffType::Speed: return "Speed";
        case BuffType::Accer: return "Accer";
        case BuffType::Crit: return "Crit";
        case BuffType::Sale: return "Sale";
    }
    return "None";
}

// Character::ChangeEquipment builds save keys from these names, such as "Hood-SetCurrent", so a
// changed spelling would lose touch with positions already saved.
const char* EquipTypeName(EquipType t) {
    switch (t) {
        case EquipType::Skin: return "Skin";
        case EquipType::Hood: return "Hood";
        case EquipType::Shirt: return "Shirt";
        case EquipType::Mask: return "Mask";
    }
    return "Skin";
}

}  // namespace zt
