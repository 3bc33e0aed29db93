/*
 * Checks the listing order of a catalogue slot by writing each sorted item as its name and
 * original position, so one string covers both order and index.
 */
#include "collection/CollectionOrder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zt::test {
namespace {

std::vector<EquipmentInformation> List(const std::vector<std::pair<const char*, int32_t>>& items) {
    std::vector<EquipmentInformation> out;
    for (const auto& [name, tier] : items) {
        EquipmentInformation e;
        e.nameId = name;
        e.tier = tier;
        out.push_back(e);
    }
    return out;
}

std::string Shown(const std::vector<EquipmentInformation>& list) {
    std::string out;
    // SortList gives pointers into the list passed in, and IndexInList finds the position from
    // such a pointer, so the list must outlive the loop. B at position 1 is written as "B1 ".
    for (const EquipmentInformation* e : SortList(list))
        out += e->nameId + std::to_string(IndexInList(list, e)) + " ";
    return out;
}

TEST(CollectionOrderTest, DefaultFirstThenTiersOneToFourInCatalogueOrder) {
    EXPECT_EQ(Shown(List({{"A", 0}, {"B", 3}, {"C", 1}, {"D", 1}, {"E", 2}})), "A0 C2 D3 E4 B1 ");
    // Tiers outside 1..4 are never listed, except the default at position 0.
    EXPECT_EQ(Shown(List({{"A", 5}, {"B", 5}, {"C", 0}, {"D", -1}, {"E", 4}})), "A0 E4 ");
    EXPECT_EQ(Shown({}), "");
}

}  // namespace
}  // namespace zt::test
