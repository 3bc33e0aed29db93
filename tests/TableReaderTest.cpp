// The one reader behind every authored table: columns by header name, quoting, and errors
// that point at file:line:column.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/GameContent.hpp"
#include "core/RunningMachine.hpp"
#include "platform/tables/TableReader.hpp"
#include "tests/support/DriverFixture.hpp"

namespace zt {
namespace {

TEST(TableReaderTest, ReadsCellsByHeaderNameWhateverTheColumnOrder) {
    // The literal is split after the mark because the C of Count is a hex digit and would be taken
    // into the \xBF escape.
    const TableReader table("t.csv",
                            "\xEF\xBB\xBF" "Count , name,note\r\n"
                            "# a designer's comment\n"
                            "\n"
                            " 12,Sky,\"a, b \"\"c\"\"\"\n"
                            "-3,  Sea  ,");
    ASSERT_EQ(table.Error(), "");
    ASSERT_EQ(table.Rows().size(), 2u);
    const TableRow& first = table.Rows()[0];
    EXPECT_EQ(first.Error(), "");
    EXPECT_EQ(first.Line(), 4);
    int count = 0;
    ASSERT_TRUE(first.Number("count", count, nullptr));  // letter case and blanks in the header do not matter
    EXPECT_EQ(count, 12);
    EXPECT_EQ(first.Text("note"), "a, b \"c\"");
    // The 8 characters of " 12,Sky," come first, so the cell starts at column 9, on its opening
    // quote.
    EXPECT_EQ(first.Where("note"), "t.csv:4:9");
    const TableRow& second = table.Rows()[1];
    // Text keeps the blanks around an unquoted cell; Trimmed drops them.
    EXPECT_EQ(second.Text("name"), "  Sea  ");
    EXPECT_EQ(second.Trimmed("name"), "Sea");
    EXPECT_EQ(second.Text("note"), "");
    EXPECT_FALSE(second.Has("colour"));
}

TEST(TableReaderTest, ErrorsNameFileLineAndColumn) {
    struct Case {
        const char* text;
        std::string want;  // the row's error, or the number's
    };
    // Columns count from 1. In 1,"x"y the stray y is the sixth character; a row that is too short
    // is reported just past its end, and one too long at its first extra field. A bad number is
    // reported at the start of its cell, blank included, hence 3 and not 4 for " x".
    const std::vector<Case> cases = {
        {"a,b\n1,\"open\n", "t.csv:2:3: unterminated quoted field"},
        {"a,b\n1,\"x\"y\n", "t.csv:2:6: text after a closing quote"},
        {"a,b\n1\n", "t.csv:2:2: expected 2 fields, found 1"},
        {"a,b\n1,2,3\n", "t.csv:2:5: expected 2 fields, found 3"},
        {"a,b\n1, x\n", "t.csv:2:3: \"b\" is not a whole number"},
        {"a,b\n1,99999999999\n", "t.csv:2:3: \"b\" is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TableReader table("t.csv", c.text);
        // A malformed row is kept in Rows() and carries its own error, so one bad line does not
        // empty the table.
        ASSERT_EQ(table.Rows().size(), 1u);
        const TableRow& row = table.Rows()[0];
        std::string error = row.Error();
        // The last two cases are well-formed rows; their error appears only when b is read as a
        // number. 99999999999 does not fit in an int32_t.
        if (error.empty()) {
            int32_t b = 0;
            EXPECT_FALSE(row.Number("b", b, &error));
        }
        EXPECT_EQ(error, c.want);
    }
    std::string error;
    EXPECT_FALSE(TableReader("t.csv", "\n# nothing\n").RequireColumns({"a"}, &error));
    EXPECT_EQ(error, "t.csv: no header row");
    EXPECT_FALSE(TableReader("t.csv", "# lap table\nname,meters\n").RequireColumns({"name", "meterMax"}, &error));
    EXPECT_EQ(error, "t.csv:2:1: no \"meterMax\" column");
}

// Starts from a small folder that loads, then spoils one table at a time, so each failure can only
// come from the slip just written.
TEST(TableReaderTest, AuthoringSlipsInTheGameTablesNameTheirCell) {
    test::TempFolder dir("zt-tables");
    ASSERT_FALSE(dir.Path().empty());
    // Opening truncates, so writing a file again replaces it. Binary mode keeps each \n a single
    // byte on every platform.
    const auto write = [&](const char* file, const std::string& text) {
        std::ofstream(dir.Path() + "/" + file, std::ios::binary) << text;
    };
    // Writes every table in its valid form, which also undoes the previous slip. The tables depend
    // on each other: the stages name Pip, so rivals.csv must define him.
    const auto fresh = [&] {
        write("running_machine.csv", "nameOfMachine,meterMax,goldReward,expReward\nHome,50,10,20\n");
        write("backgrounds.csv", "name\nBackground 1\n");
        write("unlock_features.csv",
              "flow,upgrade,collect_shop,pve_sprint,pve_30s,pve_durable,pve_hurdle\n0,2,4,3,5,7,9\n");
        write("rivals.csv",
              "name,acceleration,maxSpeed,critRate,animAcceleration,holdLength,nameSkin,nameHood,nameShirt,nameMask\n"
              "Pip,1.5,4,0,2,1,skin/peach,hood/beanie,shirt/polo,bare\n");
        write("challenge_stages.csv",
              "list,nameRace,time,meter,expReward,goldReward,avatar,rival\n"
              "timeLevels,T0,30,60,10,20,icons/clock,\nrivalLevels,R0,0,50,10,20,icons/trophy,Pip\n"
              "durableLevels,D0,20,100,10,20,icons/shoe,Pip\nhurdleLevels,H0,0,100,10,20,icons/upgrade,Pip\n"
              "rivalLevelAlter,A0,0,50,10,20,icons/trophy,Pip\n");
        // Ten goals, at positions 0 to 9.
        std::string goals = "position,shown,term,icon,reward\n";
        for (int i = 0; i < 10; ++i) goals += std::to_string(i) + ",1,T,icons/star,5\n";
        write("achievements.csv", goals);
    };
    fresh();
    // The layouts and catalogues are not tables; the game's own ones make the folder complete.
    for (const char* sub : {"/layouts", "/catalogue"})
        std::filesystem::copy(DefaultContentDir() + sub, dir.Path() + sub, std::filesystem::copy_options::recursive);
    // The untouched folder must load first, or the failures below would prove nothing about the
    // slips.
    GameContent content;
    std::string error;
    ASSERT_TRUE(LoadGameContent(dir.Path(), content, &error)) << error;
    EXPECT_EQ(content.runningMachine.runningData.size(), 1u);
    EXPECT_EQ(content.backgrounds, std::vector<std::string>{"Background 1"});

    // The column is where the bad cell starts in the slip's own row. With goldReward moved to the
    // front, 10,Home,50, takes 11 characters, so 2x is at column 12: cells are located by the
    // header's order, not a fixed one. The nan rows matter because nan compares false with every
    // number, so a plain "not above zero is an error" and "zero or less is an error" differ on it.
    struct Slip {
        const char* file;
        const char* text;
        const char* where;  // file:line:column the error must name
    };
    for (const Slip& s : std::vector<Slip>{
             {"running_machine.csv", "nameOfMachine,meterMax,goldReward,expReward\nHome,0,10,20\n",
              "running_machine.csv:2:6:"},
             {"running_machine.csv", "goldReward,nameOfMachine,meterMax,expReward\n10,Home,50,2x\n",
              "running_machine.csv:2:12:"},
             // A lap that never ends, gold that goes below zero.
             {"running_machine.csv", "nameOfMachine,meterMax,goldReward,expReward\nHome,nan,10,20\n",
              "running_machine.csv:2:6:"},
             {"running_machine.csv", "nameOfMachine,meterMax,goldReward,expReward\nHome,inf,10,20\n",
              "running_machine.csv:2:6:"},
             {"running_machine.csv", "nameOfMachine,meterMax,goldReward,expReward\nHome,50,-10,20\n",
              "running_machine.csv:2:9:"},
             {"running_machine.csv", "nameOfMachine,meterMax,goldReward,expReward\nHome,50,10,-1\n",
              "running_machine.csv:2:12:"},
             {"backgrounds.csv", "name\n\"\"\n", "backgrounds.csv:2:1:"},
             {"unlock_features.csv",
              "flow,upgrade,collect_shop,pve_sprint,pve_30s,pve_durable,pve_hurdle\n1,2,4,3,5,7,9\n",
              "unlock_features.csv:2:1:"},
             // A rival out of nowhere, a race of no length, an outfit piece the cat does not have.
             {"challenge_stages.csv",
              "list,nameRace,time,meter,expReward,goldReward,avatar,rival\nrivalLevels,R0,0,50,10,20,a,Nobody\n",
              "challenge_stages.csv:2:29:"},
             {"challenge_stages.csv",
              "list,nameRace,time,meter,expReward,goldReward,avatar,rival\nrivalLevels,R0,0,nan,10,20,a,Pip\n",
              "challenge_stages.csv:2:18:"},
             {"rivals.csv",
              "name,acceleration,maxSpeed,critRate,animAcceleration,holdLength,nameSkin,nameHood,nameShirt,nameMask\n"
              "Pip,1.5,-4,0,2,1,skin/peach,hood/beanie,shirt/polo,bare\n",
              "rivals.csv:2:9:"},
             {"rivals.csv",
              "name,acceleration,maxSpeed,critRate,animAcceleration,holdLength,nameSkin,nameHood,nameShirt,nameMask\n"
              "Pip,1.5,4,0,2,1,skin/peach,hood/none,shirt/polo,bare\n",
              "rivals.csv:2:28:"},
         }) {
        SCOPED_TRACE(s.text);
        // Restores all the tables before one is overwritten. The copied layouts and catalogue are
        // not touched by either write.
        fresh();
        write(s.file, s.text);
        EXPECT_FALSE(LoadGameContent(dir.Path(), content, &error));
        // Searches instead of comparing, since the wording after the position is left open. The
        // colon ending each expected place keeps column 1 from matching column 12.
        EXPECT_NE(error.find(std::string(dir.Path()) + "/" + s.where), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace zt
