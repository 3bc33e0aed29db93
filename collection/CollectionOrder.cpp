/*
 * Picks and orders a slot's items for display without copying them: the results point into the
 * caller's list, and IndexInList turns such a pointer back into a position.
 */
#include "collection/CollectionOrder.hpp"

namespace zt {

std::vector<const EquipmentInformation*> SortList(const std::vector<EquipmentInformation>& list) {
    std::vector<const EquipmentInformation*> out;
    // An empty slot shows nothing rather than reading a default that is not there.
    if (list.empty()) return out;
    out.push_back(&list[0]);
    for (int32_t tier = 1; tier <= 4; ++tier) {
        // For tiers 0, 2, 1, 2 the positions shown are 0, 2, 1, 3.
        const auto group = FilterList(list, tier);
        out.insert(out.end(), group.begin(), group.end());
    }
    return out;
}

std::vector<const EquipmentInformation*> FilterList(const std::vector<EquipmentInformation>& list, int32_t tier) {
    std::vector<const EquipmentInformation*> out;
    for (const auto& item : list)
        if (item.tier == tier) out.push_back(&item);
    return out;
}

// Compares addresses, not contents, so an equal copy or null gives -1.
int IndexInList(const std::vector<EquipmentInformation>& list, const EquipmentInformation* item) {
    for (size_t i = 0; i < list.size(); ++i)
        if (&list[i] == item) return static_cast<int>(i);
    return -1;
}

}  // namespace zt
