// The shipped catalogues: what the collection, the shop and the daily rewards rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "collection/Catalogue.hpp"
#include "content/GameContent.hpp"
#include "platform/tables/TableReader.hpp"
#include "tests/support/RoomFixture.hpp"

namespace zt::test {
namespace {

// The four item slots, walked by the tests below so that each rule is applied to every list of
// every cat.
constexpr EquipType kSlots[] = {EquipType::Skin, EquipType::Hood, EquipType::Shirt, EquipType::Mask};

// Reads in binary mode so that line endings reach the byte comparison unchanged. A file that
// cannot be opened gives an empty string, not an error.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class CatalogueContentTest : public RoomFixture {
protected:
    std::vector<Catalogue> catalogues;
    // The room fixture is set up first. A failed ASSERT here keeps the test body from running, so
    // the tests may count on exactly two loaded catalogues.
    void SetUp() override {
        RoomFixture::SetUp();
        std::string error;
        ASSERT_TRUE(LoadCatalogueFolder(DefaultContentDir() + "/catalogue", catalogues, &error)) << error;
        ASSERT_EQ(catalogues.size(), 2u);
    }
};

TEST_F(CatalogueContentTest, EveryItemFitsItsListAndNamesAreUniqueAcrossTheCats) {
    // Maps each item name to the cat that has it. It serves twice: emplace refuses a name already
    // seen, in the same list or with the other cat, and the check of the shop sets at the end
    // looks names up in it.
    std::map<std::string, std::string> owner;
    std::set<BuffType> kinds;
    std::set<UnlockType> unlocks;
    bool levelItem = false, runItem = false;
    for (const Catalogue& c : catalogues) {
        for (EquipType slot : kSlots) {
            const auto& list = SlotList(c.equipment, slot);
            SCOPED_TRACE(c.CharName + " " + EquipTypeName(slot));
            ASSERT_FALSE(list.empty());
            // The seven-day reward grants positions 1, 3, 5 and 6 of these lists.
            if (slot != EquipType::Skin) {
                // The highest position granted is 6, counted from 0, so a list needs at least
                // seven items.
                EXPECT_GE(list.size(), 7u);
            }
            // The first item of a list is the plain one, with tier 0 and no bonus. Those after it
            // need a tier from 1 to 4, a bonus, and an unlock value and upgrade cost above 0.
            EXPECT_EQ(list[0].tier, 0);
            EXPECT_EQ(list[0].buff, BuffType::None);
            for (size_t i = 0; i < list.size(); ++i) {
                const EquipmentInformation& e = list[i];
                EXPECT_EQ(e.type, slot) << e.nameId;
                EXPECT_TRUE(owner.emplace(e.nameId, c.CharName).second) << e.nameId << " also in " << owner[e.nameId];
                if (i > 0) {
                    EXPECT_GE(e.tier, 1) << e.nameId;
                    EXPECT_LE(e.tier, 4) << e.nameId;
                    EXPECT_NE(e.buff, BuffType::None) << e.nameId;
                    EXPECT_GT(e.valueUnlock, 0) << e.nameId;
                    EXPECT_GT(e.upgradeCost, 0) << e.nameId;
                }
                // The card picture follows the item's skin name.
                std::string slug = SlotSet(c, slot).size() > i ? SlotSet(c, slot)[i] : "";
                // Entry i of the name set dresses item i of the list, so "hood/red" must go with
                // the icon "items/hood-red". If the set is shorter than the list the slug is
                // empty, and the comparison is made with "items/" instead of reading past the end.
                std::replace(slug.begin(), slug.end(), '/', '-');
                EXPECT_EQ(e.icon, "items/" + slug) << e.nameId;
                kinds.insert(e.buff);
                unlocks.insert(e.unlock);
                levelItem |= e.unlock == UnlockType::Condition && e.prefUnlock == "Level";
                runItem |= e.unlock == UnlockType::Condition && e.prefUnlock == "Special" &&
                           e.descriptCondition == "Run 1000m";
            }
        }
    }
    // The seven include BuffType::None, which the first item of each list brings in.
    EXPECT_EQ(kinds.size(), 7u) << "every bonus kind is used";
    EXPECT_EQ(unlocks.size(), 4u) << "every unlock kind is used";
    EXPECT_TRUE(levelItem);
    EXPECT_TRUE(runItem);
    // The shop grants these sets by name.
    for (const auto& [cat, names] : std::map<std::string, std::vector<std::string>>{
             {"Blossom", {"Pointed hat", "Knowledge glass", "Wizard", "Choco"}},
             {"Harle", {"Headband", "Star Strike", "Schoolgirl", "Moon Light"}}})
        for (const auto& n : names) EXPECT_EQ(owner[n], cat) << n;
}

TEST_F(CatalogueContentTest, EveryNameSetEntryIsASkinTheCatCanWear) {
    // Skins from the skin files, and those the game's cat skeleton has when built.
    std::set<std::string> skins;
    for (const auto& f : std::filesystem::directory_iterator(std::string(ZT_SOURCE_DIR) + "/content/art/cat/skins")) {
        // Parsing runs with exceptions off, so bad JSON comes back as a discarded value and the
        // assertion can name the file.
        const auto doc = nlohmann::json::parse(FileText(f.path().string()), nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << f.path();
        for (const auto& [name, pieces] : doc.at("skins").items()) skins.insert(name);
    }
    // The shipped catalogues go into the content before the room is built, because the skeletons
    // checked below belong to the cats of that room.
    content.catalogues = catalogues;
    BuildRoom();
    for (const Catalogue& c : catalogues) {
        const Skeleton& built = (c.CharName == "Blossom" ? cats[0] : cats[1])->skeletonGraphic->skeleton;
        for (EquipType slot : kSlots) {
            SCOPED_TRACE(c.CharName + " " + EquipTypeName(slot));
            const auto& set = SlotSet(c, slot);
            // A name set may be longer than its item list but not shorter, as items find their
            // skin by position.
            EXPECT_GE(set.size(), SlotList(c.equipment, slot).size());
            if (slot != EquipType::Skin) {
                EXPECT_EQ(set.front(), "bare");
            }
            for (const auto& name : set) EXPECT_TRUE(skins.count(name) || built.HasSkin(name)) << name;
        }
    }
}

TEST_F(CatalogueContentTest, ConditionTextsAndTheUnlockWordAreTermsInBothLanguages) {
    std::string text, error;
    ASSERT_TRUE(TableReader::ReadFile(DefaultContentDir() + "/terms.csv", text, &error)) << error;
    const TableReader terms("terms.csv", text);
    std::map<std::string, std::pair<std::string, std::string>> byKey;
    // The translations are trimmed, so a cell holding only spaces counts as empty in the checks
    // below.
    for (const auto& row : terms.Rows()) byKey[row.Text("term")] = {row.Trimmed("en"), row.Trimmed("vi")};
    // A set, because several items can share one condition text. "Unlock" is put in by hand, since
    // it is no item's condition.
    std::set<std::string> needed{"Unlock"};
    for (const Catalogue& c : catalogues)
        for (EquipType slot : kSlots)
            for (const auto& e : SlotList(c.equipment, slot))
                if (e.unlock == UnlockType::Condition) needed.insert(e.descriptCondition);
    for (const auto& key : needed) {
        // This must come before the lookups: operator[] would add a missing term with empty texts
        // and hide that it was absent from the table.
        ASSERT_TRUE(byKey.count(key)) << key;
        EXPECT_FALSE(byKey[key].first.empty()) << key;
        EXPECT_FALSE(byKey[key].second.empty()) << key;
    }
}

TEST_F(CatalogueContentTest, TheFilesAreAsTheWriterWritesThem) {
    // So the import tool's rewrite of an unchanged catalogue changes no byte.
    for (const auto& f : std::filesystem::directory_iterator(DefaultContentDir() + "/catalogue")) {
        Catalogue c;
        std::string error;
        ASSERT_TRUE(LoadCatalogue(f.path().string(), c, &error)) << error;
        EXPECT_EQ(CatalogueText(c), FileText(f.path().string())) << f.path();
    }
}

}  // namespace
}  // namespace zt::test
