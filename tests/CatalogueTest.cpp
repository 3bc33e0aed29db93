// Reading a catalogue file: a fault names the file, the record and the field.
#include "collection/Catalogue.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zt::test {
namespace {

// Wraps the given hood text in an otherwise complete catalogue with one skin item. The text is
// spliced in as it stands, so a slip in a single record shows up as all_Hood[0].
std::string File(const std::string& hood) {
    return R"({"CharName": "Cat", "skinSet": ["skin/a"], "hoodSet": ["bare"], "shirtSet": [], "maskSet": [],
  "all_Skin": [{"nameId": "Coat", "type": "Skin", "tier": 0, "icon": "items/skin-a", "buff": "None", "value": 0,
                "unlock": "GoldCoin", "valueUnlock": 0, "upgradeCost": 0, "upgradeBonusValue": 0}],
  "all_Hood": [)" + hood + R"(], "all_Shirt": [], "all_Mask": []})";
}

// The valid record that the fault cases alter. Their search strings must match its spelling and
// spacing exactly.
const char* kHood = R"({"nameId": "Hat", "type": "Hood", "tier": 2, "icon": "items/hood-hat", "buff": "Gold",
  "value": 2.5, "unlock": "Condition", "prefUnlock": "Level", "descriptCondition": "Cond_Level5", "valueUnlock": 5,
  "upgradeCost": 10, "upgradeBonusValue": 0.5})";

// Replaces the first occurrence only. If the text to replace is not there, find gives npos and
// replace throws, so a case that no longer matches the record stops the test instead of parsing
// unaltered text.
std::string With(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

TEST(CatalogueTest, AFileReadsIntoItsListsAndAFaultNamesItsPlace) {
    Catalogue c;
    std::string error;
    ASSERT_TRUE(ParseCatalogue("cat.json", File(kHood), c, &error)) << error;
    ASSERT_EQ(c.equipment.all_Hood.size(), 1u);
    const EquipmentInformation& hat = c.equipment.all_Hood[0];
    EXPECT_EQ(hat.type, EquipType::Hood);
    EXPECT_EQ(hat.buff, BuffType::Gold);
    EXPECT_EQ(hat.unlock, UnlockType::Condition);
    EXPECT_EQ(hat.prefUnlock, "Level");
    EXPECT_FLOAT_EQ(hat.upgradeBonusValue, 0.5f);
    EXPECT_EQ(c.hoodSet, std::vector<std::string>{"bare"});
    // Written back and read again, it is the same catalogue.
    Catalogue again;
    ASSERT_TRUE(ParseCatalogue("cat.json", CatalogueText(c), again, &error)) << error;
    EXPECT_EQ(CatalogueText(again), CatalogueText(c));

    struct Slip {
        std::string text;
        const char* error;
    };
    // Each case makes one slip in a valid file and compares the whole message, so wording and
    // punctuation count too. A fault in an item gives the list and index, one in a name set gives
    // the entry, as in "maskSet[0]", and one at the top level gives the field alone. The number
    // 1e300 is valid JSON, yet it is refused as out of range. The trailing comma comes after a
    // complete document, so the file as a whole is rejected.
    for (const Slip& s : std::vector<Slip>{
             {File(With(kHood, R"("buff": "Gold")", R"("buff": "Luck")")),
              "cat.json: all_Hood[0]: \"buff\" names no known kind: \"Luck\""},
             {File(With(kHood, R"("tier": 2)", R"("tier": 2.5)")), "cat.json: all_Hood[0]: \"tier\" is not a 32-bit whole number"},
             {File(With(kHood, R"("upgradeCost": 10, )", "")), "cat.json: all_Hood[0]: \"upgradeCost\" is missing"},
             {File(With(kHood, R"("value": 2.5)", R"("value": 1e300)")), "cat.json: all_Hood[0]: \"value\" is out of range"},
             {File(With(kHood, R"("value": 2.5)", R"("value": "2.5")")), "cat.json: all_Hood[0]: \"value\" is not a number"},
             {File(With(kHood, R"("nameId": "Hat")", R"("nameId": "")")), "cat.json: all_Hood[0]: \"nameId\" is empty"},
             {With(File(kHood), R"("maskSet": [])", R"("maskSet": [3])"), "cat.json: \"maskSet[0]\" is not a text"},
             {With(File(kHood), R"("CharName": "Cat", )", ""), "cat.json: \"CharName\" is missing"},
             {File(kHood) + ",", "cat.json: not valid JSON"},
         }) {
        Catalogue out;
        EXPECT_FALSE(ParseCatalogue("cat.json", s.text, out, &error));
        EXPECT_EQ(error, s.error);
    }
}

}  // namespace
}  // namespace zt::test
