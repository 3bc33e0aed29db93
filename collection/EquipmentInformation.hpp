/*
 * Plain data shared by the catalogue, the cats and the table import. Each record sits in one slot
 * list, and the worn items are pointers to records in those lists.
 */
#pragma once
// One authored equipment record and a character's four slot lists with the worn items.
#include <string>
#include <vector>

namespace zt {

enum class BuffType : int32_t { None = 0, Exp = 1, Gold = 2, Speed = 3, Accer = 4, Crit = 5, Sale = 6 };
enum class EquipType : int32_t { Skin = 0, Hood = 1, Shirt = 2, Mask = 3 };
enum class UnlockType : int32_t { GoldCoin = 0, Diamond = 1, Ads = 2, Condition = 3 };

const char* BuffTypeName(BuffType t);
const char* EquipTypeName(EquipType t);

struct EquipmentInformation {
    std::string nameId;
    EquipType type = EquipType::Skin;
    int32_t tier = 1;
    std::string icon;
    BuffType buff = BuffType::None;
    float value = 0;
    UnlockType unlock = UnlockType::GoldCoin;
    std::string prefUnlock;
    std::string descriptCondition;
    float valueUnlock = 0;
    int32_t upgradeCost = 0;
    float upgradeBonusValue = 0;
};

struct EquipmentGroup {
    // Null means nothing is worn. These point into the lists below, so resizing a list leaves them
    // dangling, and a copied group still points at the original's records.
    const EquipmentInformation* current_Skin = nullptr;
    const EquipmentInformation* curent_Hood = nullptr;
    const EquipmentInformation* current_Shirt = nullptr;
    const EquipmentInformation* current_Mask = nullptr;
    // Saves hold positions in these lists, so reordering one changes what players wear.
    std::vector<EquipmentInformation> all_Skin;
    std::vector<EquipmentInformation> all_Hood;
    std::vector<EquipmentInformation> all_Shirt;
    std::vector<EquipmentInformation> all_Mask;
};

}  // namespace zt
