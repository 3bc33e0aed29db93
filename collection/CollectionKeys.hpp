#pragma once
// Saved keys of the cats and their equipment. The game's key table (core/SaveKeys.hpp)
// includes these, so every key is still listed in one place above this module.
#include <string>
#include <string_view>

#include "platform/prefs/SaveKey.hpp"

namespace zt::keys {

inline const SaveKey<int> CurrentCharacter{"CurrentCharacter", 0};
inline SaveKey<int> ItemUnlocked(std::string_view nameId) { return {std::string(nameId) + "Unlocked", 0}; }
inline SaveKey<int> ItemAdsUnlock(std::string_view nameId) { return {std::string(nameId) + "AdsUnlock", 0}; }
inline SaveKey<int> ItemUpgradeLevel(std::string_view nameId) { return {std::string(nameId) + "UpgradeLevel", 0}; }
// The worn item's position in a slot list, under "<Slot>-SetCurrent" + the cat's name. The
// reader gives the default: a skin is always worn (0), the other slots read -1, none.
inline SaveKey<int> WornSlot(std::string_view pref, std::string_view catName, int fallback) {
    return {std::string(pref) + std::string(catName), fallback};
}
inline SaveKey<int> SlotSetCurrent(std::string_view slot, std::string_view catName) {
    return WornSlot(std::string(slot) + "-SetCurrent", catName, slot == "Skin" ? 0 : -1);
}

}  // namespace zt::keys
