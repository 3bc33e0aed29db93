// The catalogue table import: record order, the whole table checked before anything
// changes, warnings, the component's own run, and the authoring command end to end.
#include "collection/ReadDataFromCSV.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "collection/Catalogue.hpp"
#include "content/GameContent.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/MemoryPrefStore.hpp"
#include "tests/support/ChildProcess.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt::test {
namespace {

// Five items, the fewest that show the order of the kinds. Tier and the numbers stay at their
// defaults, while icon, buff and unlock get values so a test can see that an import leaves them
// alone.
EquipmentGroup SmallGroup() {
    EquipmentGroup g;
    const auto item = [](const char* name, EquipType t) {
        EquipmentInformation e;
        e.nameId = name;
        e.type = t;
        e.icon = std::string("items/") + name;
        e.buff = BuffType::Gold;
        e.unlock = UnlockType::Diamond;
        e.valueUnlock = 60;
        return e;
    };
    g.all_Skin = {item("S0", EquipType::Skin), item("S1", EquipType::Skin)};
    g.all_Hood = {item("H0", EquipType::Hood)};
    g.all_Shirt = {item("T0", EquipType::Shirt)};
    g.all_Mask = {item("M0", EquipType::Mask)};
    return g;
}

// The shirt row stands before the hood row, which is the import order and not the order SmallGroup
// fills its lists. The blanks around 2.5 must be ignored.
const char* kTable =
    "name,tier,bonus,upgrade bonus,upgrade cost\n"
    "S0,0,0,0,0\n"
    "S1,1,5,1,10\n"
    "T0,2, 2.5 ,0.5,7\n"
    "H0,3,12,2.5,15\n"
    "M0,4,20,4,25\n";

// Turns the whole group into catalogue text, so comparing two results catches a change in any
// field that gets saved, not just those a test names.
std::string Text(const EquipmentGroup& g) {
    Catalogue c;
    c.CharName = "Test";
    c.equipment = g;
    return CatalogueText(c);
}

// TableOrder yields pointers to the items inside the group, so Import writes straight into g. The
// group's lists must not grow or shrink in between, or those pointers would dangle.
CatalogueImport ImportTable(EquipmentGroup& g, const std::string& table) {
    return ReadDataFromCSV::Import("t.csv", table, ReadDataFromCSV::TableOrder(g));
}

std::string WithCrLf(const std::string& s) {
    std::string out;
    for (char c : s) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

TEST(ReadDataFromCSVTest, RowsFillSkinsThenShirtsThenHoodsThenMasksAndLeaveTheRestAsAuthored) {
    EquipmentGroup g = SmallGroup();
    const CatalogueImport r = ImportTable(g, kTable);
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors.front());
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(g.all_Skin[1].tier, 1);
    EXPECT_FLOAT_EQ(g.all_Skin[1].value, 5);
    EXPECT_FLOAT_EQ(g.all_Skin[1].upgradeBonusValue, 1);
    EXPECT_EQ(g.all_Skin[1].upgradeCost, 10);
    EXPECT_FLOAT_EQ(g.all_Shirt[0].value, 2.5f);  // the row after the skins goes to the first shirt
    EXPECT_EQ(g.all_Shirt[0].upgradeCost, 7);
    EXPECT_EQ(g.all_Hood[0].tier, 3);
    EXPECT_FLOAT_EQ(g.all_Hood[0].upgradeBonusValue, 2.5f);
    EXPECT_EQ(g.all_Mask[0].upgradeCost, 25);
    // The table has no columns for icon, buff or unlock, so these still hold what SmallGroup gave
    // them.
    EXPECT_EQ(g.all_Hood[0].icon, "items/H0");
    EXPECT_EQ(g.all_Hood[0].buff, BuffType::Gold);
    EXPECT_EQ(g.all_Hood[0].unlock, UnlockType::Diamond);
    EXPECT_FLOAT_EQ(g.all_Hood[0].valueUnlock, 60);

    // Carriage-return line ends import the same; a second run changes nothing more.
    EquipmentGroup crlf = SmallGroup();
    ASSERT_TRUE(ImportTable(crlf, WithCrLf(kTable)).ok);
    EXPECT_EQ(Text(crlf), Text(g));
    ASSERT_TRUE(ImportTable(crlf, WithCrLf(kTable)).ok);
    EXPECT_EQ(Text(crlf), Text(g));
}

TEST(ReadDataFromCSVTest, ABadTableChangesNothingAndNamesItsLineAndField) {
    const std::string header = "name,tier,bonus,upgrade bonus,upgrade cost\n";
    const std::string head = header + "S0,0,0,0,0\nS1,1,5,1,10\nT0,2,2.5,0.5,7\n";
    struct Case {
        const char* what;
        std::string table;
        const char* error;
    };
    for (const Case& c : std::vector<Case>{
             {"short", head + "H0,3,12,2.5,15\n", "t.csv:6:1: the table ends after 4 records; the catalogue has 5 items (next: \"M0\")"},
             {"bad number", head + "H0,3,1x2,2.5,15\nM0,4,20,4,25\n", "t.csv:5:6: \"bonus value\" is not a number"},
             {"decimal comma", head + "H0,3,12,2;5,15\nM0,4,20,4,25\n", "t.csv:5:9: \"upgrade bonus\" is not a number"},
             {"shifted", head + "H0,3,1,2,5,15\nM0,4,20,4,25\n", "t.csv:5:12: expected 5 fields, found 6"},
             {"tier 5", head + "H0,5,12,2.5,15\nM0,4,20,4,25\n", "t.csv:5:4: \"tier\" is 5, not 0 to 4"},
             {"negative cost", head + "H0,3,12,2.5,-1\nM0,4,20,4,25\n", "t.csv:5:13: \"upgrade cost\" may not be negative"},
             {"nan", head + "H0,3,nan,2.5,15\nM0,4,20,4,25\n", "t.csv:5:6: \"bonus value\" is not a finite number"},
             {"infinity", head + "H0,3,12,inf,15\nM0,4,20,4,25\n", "t.csv:5:9: \"upgrade bonus\" is not a finite number"},
             {"fractional cost", head + "H0,3,12,2.5,1.5\nM0,4,20,4,25\n", "t.csv:5:13: \"upgrade cost\" is not a whole number"},
             {"empty name", head + " ,3,12,2.5,15\nM0,4,20,4,25\n", "t.csv:5:1: \"item name\" is empty"},
             {"duplicate name", head + "S1,3,12,2.5,15\nM0,4,20,4,25\n", "t.csv:5:1: \"item name\" \"S1\" is also on line 3"},
             {"four-field header", "name,tier,bonus,upgrade bonus\n", "t.csv:1:1: the header has 4 fields, every record has 5"},
         }) {
        SCOPED_TRACE(c.what);
        EquipmentGroup g = SmallGroup();
        const std::string before = Text(g);
        const CatalogueImport r = ImportTable(g, c.table);
        EXPECT_FALSE(r.ok);
        ASSERT_FALSE(r.errors.empty());
        // Just the first error is compared; a table may produce more.
        EXPECT_EQ(r.errors.front(), c.error);
        EXPECT_EQ(Text(g), before);
    }
}

TEST(ReadDataFromCSVTest, RenamedItemsAndRecordsPastTheLastItemAreWarnedAbout) {
    EquipmentGroup g = SmallGroup();
    std::string table = kTable;
    // Two characters are replaced and the comma stays, so the row keeps its five fields under a
    // new name.
    table.replace(table.find("H0,"), 2, "Hat");
    table += "Extra,1,1,1,1\n";
    const CatalogueImport r = ImportTable(g, table);
    // Neither a new name nor a surplus record stops the import; both end up as warnings.
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.warnings.size(), 2u);
    EXPECT_EQ(r.warnings[0], "t.csv:5:1: renames \"H0\" to \"Hat\"; progress saved under the old name stays with it");
    EXPECT_EQ(r.warnings[1], "t.csv:7:1: a record past the catalogue's 5 items; left out");
    // The rename is really carried out, which is why the warning mentions saved progress.
    EXPECT_EQ(g.all_Hood[0].nameId, "Hat");
}

TEST(ReadDataFromCSVTest, TheComponentImportsIntoItsCharacterAndRunsTwiceAlike) {
    Engine engine{1};
    MemoryPrefStore store;
    engine.Provide<PrefStore>(&store);
    std::vector<std::string> log;
    engine.log().SetSink([&](bool, const std::string& line) { log.push_back(line); });
    ReadDataFromCSV* reader = nullptr;
    Character* cat = nullptr;
    engine.Build([&] {
        SceneObject* o = engine.CreateRoot("Cat");
        cat = o->AddComponent<Character>();
        cat->myEquipment = SmallGroup();
        reader = o->AddComponent<ReadDataFromCSV>();
        reader->myChar = cat;
    });
    reader->textAssetData = kTable;
    reader->ReadCSV();
    // The second run must build the item list anew: appending would leave ten entries where five
    // are expected.
    reader->ReadCSV();
    EXPECT_TRUE(reader->lastImport.ok);
    EXPECT_EQ(reader->listEquip.size(), 5u);
    EXPECT_EQ(cat->myEquipment.all_Mask[0].tier, 4);

    // One record for five items is too short, so the import fails, and the cost of 10 from the
    // earlier good run has to survive.
    reader->textAssetData = "name,tier,bonus,upgrade bonus,upgrade cost\nS0,0,0,0,0\n";
    reader->ReadCSV();
    EXPECT_FALSE(reader->lastImport.ok);
    EXPECT_EQ(cat->myEquipment.all_Skin[1].upgradeCost, 10);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "ReadCSV: nothing imported into 's catalogue");
}

// Binary mode keeps line ends as they are, which a byte for byte comparison needs. A file that
// cannot be opened gives an empty string.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct ToolRun {
    // Stays at -1 if the program could not be started, so a failed start is not mistaken for
    // success.
    int exitCode = -1;
    std::string out, err;
};

ToolRun Tool(const std::vector<std::string>& args) {
    ChildProcess child;
    ToolRun r;
    if (!child.Spawn(BuiltProgram("zoomtail-tools"), args)) return r;
    // Input is closed first so that the program meets the end of it instead of waiting. Output is
    // read to its end before Wait, because a child whose pipe is full would block and never exit.
    child.CloseInput();
    r.out = child.ReadAll();
    r.exitCode = child.Wait();
    r.err = child.Errors();
    return r;
}

// The table that holds what a catalogue file holds now, with CR LF line ends.
std::string TableOf(const Catalogue& c) {
    // The column titles differ from those in kTable on purpose of the format: the import goes by
    // position, and just the number of header fields has to match.
    std::string t = "Item,Tier,Value,Upgrade bonus,Upgrade cost\r\n";
    // TableOrder needs a group it may hand out for writing, so it gets a copy, which has to live
    // as long as the loop uses its pointers.
    Catalogue copy = c;
    for (const EquipmentInformation* e : ReadDataFromCSV::TableOrder(copy.equipment)) {
        char line[256];
        // %g writes up to six significant digits, so 7.5 comes out as 7.5 and 5 as 5 without
        // trailing zeros. The replacements in the test below rely on that form.
        std::snprintf(line, sizeof line, "%s,%d,%g,%g,%d\r\n", e->nameId.c_str(), e->tier, static_cast<double>(e->value),
                      static_cast<double>(e->upgradeBonusValue), e->upgradeCost);
        t += line;
    }
    return t;
}

TEST(CatalogueToolTest, ImportingTheCatalogueAsItIsRewritesTheSameBytesAndABadTableNothing) {
    TempFolder dir("zt-catalogue");
    ASSERT_FALSE(dir.Path().empty());
    const std::string content = dir.Path() + "/data";
    std::filesystem::create_directories(content);
    // The tool rewrites catalogue files in place, so it works on a copy and the shipped content is
    // not touched.
    std::filesystem::copy(DefaultContentDir() + "/catalogue", content + "/catalogue");
    const std::string file = content + "/catalogue/harle.json";
    const std::string shipped = Bytes(file);
    Catalogue harle;
    std::string error;
    ASSERT_TRUE(LoadCatalogue(file, harle, &error)) << error;
    const std::string table = dir.Path() + "/harle.csv";
    // The unnamed stream is closed at the end of this statement, so the table is fully on disk
    // before the tool reads it.
    std::ofstream(table, std::ios::binary) << TableOf(harle);

    // The second pass starts from the file the first one wrote and would reveal any drift in
    // numbers or layout.
    for (int run = 0; run < 2; ++run) {
        const ToolRun r = Tool({"catalogue", "import", "harle", table, "--content-dir", content});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(Bytes(file), shipped);
    }

    // Tuned numbers land in the file; names and everything else stay.
    std::string tuned = TableOf(harle);
    // The 11 characters are exactly the old Cap row. If the shipped numbers change, find no longer
    // matches and replace throws, so this text has to follow the catalogue.
    tuned.replace(tuned.find("Cap,1,5,1,5"), 11, "Cap,2,7.5,1.5,9");
    std::ofstream(table, std::ios::binary | std::ios::trunc) << tuned;
    // Here the option comes before the command and the name has a capital, unlike the runs above;
    // the tool has to accept both.
    ToolRun r = Tool({"--content-dir", content, "catalogue", "import", "Harle", table});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Catalogue after;
    ASSERT_TRUE(LoadCatalogue(file, after, &error)) << error;
    const EquipmentInformation& cap = after.equipment.all_Hood[2];
    EXPECT_EQ(cap.nameId, "Cap");
    EXPECT_EQ(cap.tier, 2);
    EXPECT_FLOAT_EQ(cap.value, 7.5f);
    EXPECT_FLOAT_EQ(cap.upgradeBonusValue, 1.5f);
    EXPECT_EQ(cap.upgradeCost, 9);
    EXPECT_EQ(cap.unlock, UnlockType::Ads);
    EXPECT_EQ(after.hoodSet, harle.hoodSet);
    // From here on the tuned file is the reference, since it no longer equals the shipped one.
    const std::string tunedBytes = Bytes(file);

    std::string bad = tuned;
    // Tiers go from 0 to 4, so 5 is the first value past the end. Cap is the third hood, and its
    // tier starts at column 5, after the four characters "Cap,".
    bad.replace(bad.find("Cap,2,"), 6, "Cap,5,");
    std::ofstream(table, std::ios::binary | std::ios::trunc) << bad;
    r = Tool({"--content-dir", content, "catalogue", "import", "Harle", table});
    EXPECT_EQ(r.exitCode, 1);
    // Line 14: three skins and seven shirts come before the hoods.
    EXPECT_NE(r.err.find("error: " + table + ":14:5: \"tier\" is 5, not 0 to 4"), std::string::npos) << r.err;
    EXPECT_EQ(Bytes(file), tunedBytes);

    // The table on disk still holds the bad tier, yet the unknown name is what must be reported.
    r = Tool({"--content-dir", content, "catalogue", "import", "Tom", table});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("is for \"Tom\""), std::string::npos) << r.err;
}

}  // namespace
}  // namespace zt::test
