#pragma once
// The order a slot's items are shown in: the default item first, then tiers 1 to 4, each in
// catalogue order. Items of any other tier are not shown, except the default.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "collection/EquipmentInformation.hpp"

namespace zt {

// Pointers into `list`; its position is `item - list.data()` (see IndexInList).
std::vector<const EquipmentInformation*> SortList(const std::vector<EquipmentInformation>& list);
std::vector<const EquipmentInformation*> FilterList(const std::vector<EquipmentInformation>& list, int32_t tier);
// The item's position in `list` (it points into it), -1 when it does not.
int IndexInList(const std::vector<EquipmentInformation>& list, const EquipmentInformation* item);

}  // namespace zt
