// The headless driver played the way a script plays it: commands in, one answer out.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/support/DriverFixture.hpp"

namespace zt {
namespace {

// The game starts at a fixed date and time, so results do not depend on the day the tests run.
class DriverTest : public test::DriverFixture {
protected:
    void SetUp() override { StartGame(3, "2026-12-22T10:00:00"); }
};

// Answers as a script reads them from the stream, one per line.
std::vector<std::string> AnswerLines(HeadlessDriver& driver, const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    // Splitting the output at newlines is what makes the count meaningful: an answer with a raw
    // line break in it would come back as two entries.
    driver.Run(in, out);
    std::vector<std::string> lines;
    std::istringstream answers(out.str());
    for (std::string l; std::getline(answers, l);) lines.push_back(l);
    return lines;
}

TEST_F(DriverTest, EveryInputLineGetsExactlyOneAnswerLine) {
    // Switches the language first, so that the labels read below hold accented letters and a line
    // break.
    ASSERT_EQ(Do("press-bound CanvasComponentList.OpenSetting true"), "ok");
    ASSERT_EQ(Do("press Canvas/SettingWindow/Panel/Vietnamese"), "ok");
    const std::string script =
        "text Canvas/RightBar/Entry0/Label\n"
        "\n"
        "text Canvas/RightBar/Entry1/Label\n"
        "   \n"
        "# a comment\n"
        "set string Note \"two\\nlines \\\\ and \\\"quotes\\\"\"\n"
        "get string Note\n"
        "\n"
        "lang\n"
        "quit\n";
    // Ten lines go in, and blank lines, lines of spaces and comments are answered with "ok" as
    // well. A script can therefore pair each answer with its input by counting.
    const std::vector<std::string> lines = AnswerLines(*driver, script);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "Quà\\n7 ngày");
    EXPECT_EQ(lines[1], "ok");
    EXPECT_EQ(lines[2], "Quà\\nhẹn giờ");
    EXPECT_EQ(lines[3], "ok");
    EXPECT_EQ(lines[4], "ok");
    EXPECT_EQ(lines[5], "ok");
    // The set command turns \n and the escaped quotes into real characters, and get escapes them
    // again, so a value with a line break still takes a single line.
    EXPECT_EQ(lines[6], "two\\nlines \\\\ and \\\"quotes\\\"");
    EXPECT_EQ(lines[8], "Vietnamese");
    EXPECT_EQ(lines[9], "ok");
}

TEST_F(DriverTest, FieldReadsNumbersFlagsEnumsAndReferences) {
    // Lets the walk-in finish; taps are refused before that.
    EXPECT_EQ(Do("advance 1.6"), "ok");
    EXPECT_EQ(Do("field PlayerController.currentSpeed"), "0");
    EXPECT_EQ(Do("field PlayerController.isCriting"), "false");
    // Enums are read as their number, not their name.
    EXPECT_EQ(Do("field GameMaster.modeGame"), "0");
    EXPECT_EQ(Do("tap 3"), "ok");
    EXPECT_EQ(Do("advance 0.2"), "ok");
    const std::string speed = Do("field PlayerController.currentSpeed");
    // The exact speed depends on the frames run since the tap, so the test asks only that the cat
    // is moving.
    EXPECT_GT(std::stof(speed), 0.0f) << speed;
    EXPECT_EQ(Do("field PlayerController.multiSpeed"), "1");
    // A reference reads as the path of the object it points to, and one that points nowhere reads
    // as "unset".
    EXPECT_EQ(Do("field GameMaster.goldText"), "Canvas/TopBar/Gold");
    EXPECT_EQ(Do("field PlayerController.character[1]"), "Room/Characters/Harle");
    EXPECT_EQ(Do("field ButtonWindowSetControl.curentWindow"), "unset");
    EXPECT_EQ(Do("field CanvasComponentList.settingUI"), "SettingWindow");
    struct Bad {
        const char* command;
        const char* why;
    };
    // character holds two entries, so index 2 is the first one past the end. Each failure has to
    // name its own reason, since a script has nothing but the answer to go by.
    for (Bad b : {Bad{"field PlayerController.character", "is a list of 2"},
                  Bad{"field PlayerController.character[2]", "has 2 entries"},
                  Bad{"field PlayerController.nothing", "has no field nothing"},
                  Bad{"field NoSuchType.x", "no live NoSuchType"}, Bad{"field nodot", "usage"}}) {
        const std::string answer = Do(b.command);
        // rfind with position 0 matches at the start of the text only, so this is a prefix test.
        EXPECT_EQ(answer.rfind("error: ", 0), 0u) << b.command << ": " << answer;
        EXPECT_NE(answer.find(b.why), std::string::npos) << b.command << ": " << answer;
    }
}

TEST_F(DriverTest, EventsAreKeptInTheDataFolderAndStillAnswered) {
    // One lap short of a level: its payment levels the cat up.
    EXPECT_EQ(Do("set int Experience 245"), "ok");
    // A tenth of a metre is left in the lap. Its payment of 20 brings the experience from 245 to
    // 265, past the 250 of the first level. The restart comes next so that the game begins from
    // these saved values.
    EXPECT_EQ(Do("set float MeterRunCurrent 49.9"), "ok");
    ASSERT_EQ(Do("restart"), "ok");
    ASSERT_EQ(Do("advance 1.6"), "ok");
    ASSERT_EQ(Do("tap 10"), "ok");
    // Three seconds cover both the end of the lap and the one-second wait for its payment.
    ASSERT_EQ(Do("advance 3"), "ok");
    const std::string events = Do("events");
    ASSERT_NE(events.find("Level_Up_001"), std::string::npos) << events;
    ASSERT_EQ(Do("quit"), "ok");
    std::ifstream file(dir + "/analytics.jsonl");
    ASSERT_TRUE(file) << "no analytics.jsonl in " << dir;
    std::stringstream all;
    all << file.rdbuf();
    EXPECT_NE(all.str().find("\"event\":\"Level_Up_001\""), std::string::npos) << all.str();
}

TEST_F(DriverTest, TokenizerGroupsQuotedWords) {
    std::vector<std::string> t;
    ASSERT_TRUE(HeadlessDriver::Tokenize(R"(get int "PVE Rival Stage")", t, nullptr));
    EXPECT_EQ(t, (std::vector<std::string>{"get", "int", "PVE Rival Stage"}));
    // Escaped quotes stay inside the word, and "" counts as a word of its own instead of
    // vanishing.
    ASSERT_TRUE(HeadlessDriver::Tokenize(R"(set string "a \"b\"" "")", t, nullptr));
    EXPECT_EQ(t, (std::vector<std::string>{"set", "string", "a \"b\"", ""}));
    // A quote that is never closed makes the line invalid.
    EXPECT_FALSE(HeadlessDriver::Tokenize(R"(get int "open)", t, nullptr));
}

// A caller may hand the same list for every line: only the new line's words come back.
TEST(DriverQuoting, AReusedWordListHoldsOnlyTheNewLinesWords) {
    std::vector<std::string> t;
    // Three words come first and two next, so a list that is not cleared would still hold an old
    // word.
    ASSERT_TRUE(HeadlessDriver::Tokenize("press Canvas/WindowBar/UpgradeButton now", t, nullptr));
    ASSERT_TRUE(HeadlessDriver::Tokenize(R"(get "a b")", t, nullptr));
    EXPECT_EQ(t, (std::vector<std::string>{"get", "a b"}));
    ASSERT_TRUE(HeadlessDriver::Tokenize("  tap\t", t, nullptr));
    EXPECT_EQ(t, (std::vector<std::string>{"tap"}));
    // On failure the list keeps the words completed before the open quote.
    EXPECT_FALSE(HeadlessDriver::Tokenize(R"(frames 10 "open)", t, nullptr));
    EXPECT_EQ(t, (std::vector<std::string>{"frames", "10"}));
    // A carriage return counts as blank space, so a line with nothing else on it succeeds with no
    // words.
    ASSERT_TRUE(HeadlessDriver::Tokenize(" \r ", t, nullptr));
    EXPECT_TRUE(t.empty());
}

// A text quoted as an answer quotes it (a label, a saved string) goes back as an argument unchanged.
TEST(DriverQuoting, AQuotedTextTokenizesToItself) {
    // Texts that break easily: a final backslash could swallow the closing quote, a bare carriage
    // return would separate words, and the empty text would disappear without its quotes.
    for (const std::string text : {"plain", "two words", "a \"b\"", "back\\slash", "Qu\u00e0\n7 ng\u00e0y",
                                   "carriage\rreturn", "\r\n", "ends in a backslash\\", ""}) {
        std::vector<std::string> t;
        ASSERT_TRUE(HeadlessDriver::Tokenize("get string " + HeadlessDriver::Quote(text), t, nullptr)) << text;
        EXPECT_EQ(t, (std::vector<std::string>{"get", "string", text})) << HeadlessDriver::Quote(text);
    }
}

// A command added later under a built-in's name answers instead of the built-in.
TEST_F(DriverTest, AnAddedCommandTakesABuiltInsName) {
    EXPECT_EQ(Do("frames 2"), "ok");
    // The handler's list includes the command's own name: "frames 2" arrives as two words, which
    // is where the 2 in the answer comes from.
    driver->AddCommand("frames", [](HeadlessDriver&, const std::vector<std::string>& a) {
        return "own frames " + std::to_string(a.size());
    });
    driver->AddCommand("tap", [](HeadlessDriver&, const std::vector<std::string>&) { return std::string("own tap"); });
    EXPECT_EQ(Do("frames 2"), "own frames 2");
    EXPECT_EQ(Do("tap"), "own tap");
    EXPECT_EQ(Do("advance 0.5"), "ok");  // the other built-ins stay
}

TEST_F(DriverTest, TapsAreRefusedDuringTheWalkInAndChargeTheCatAfterIt) {
    EXPECT_EQ(Do("active GameMaster.tapScreen"), "false");
    EXPECT_EQ(Do("tap").rfind("error: ", 0), 0u);
    EXPECT_EQ(Do("advance 1.6"), "ok");
    EXPECT_EQ(Do("active GameMaster.tapScreen"), "true");
    EXPECT_EQ(Do("tap 2"), "ok");
    EXPECT_EQ(Do("advance 0.5"), "ok");
    EXPECT_NE(Do("get float MeterRunCurrent"), "absent");
    EXPECT_NE(Do("text GameMaster.meterText"), "0.0 m / 50 m");
    // The tap screen is bound to AddSpeed, so pressing by that name works once the screen is
    // active. Jump gets an error.
    EXPECT_EQ(Do("press-bound PlayerController.AddSpeed"), "ok");
    EXPECT_EQ(Do("press-bound PlayerController.Jump").rfind("error: ", 0), 0u);
}

TEST_F(DriverTest, ReadsAndWritesSavedValuesWithTypesAndSpaces) {
    // A key that was never written answers "absent", which keeps it apart from a saved 0. Keys
    // with spaces need quotes to stay one word.
    EXPECT_EQ(Do("get int \"PVE Rival Stage\""), "absent");
    EXPECT_EQ(Do("set int \"PVE Rival Stage\" 2"), "ok");
    EXPECT_EQ(Do("get int \"PVE Rival Stage\""), "2");
    EXPECT_EQ(Do("set float MaxSpeed 7.5"), "ok");
    EXPECT_EQ(Do("get float MaxSpeed"), "7.5");
    EXPECT_EQ(Do("set string DistanceRun 1200"), "ok");
    EXPECT_EQ(Do("get string DistanceRun"), "1200");
    // 3,000,000,000 is above the int limit of 2,147,483,647, so the command refuses it instead of
    // storing a wrapped number.
    EXPECT_EQ(Do("set int GoldCoin 3000000000").rfind("error: ", 0), 0u);
    EXPECT_EQ(Do("get nope X").rfind("error: ", 0), 0u);
    EXPECT_EQ(Do("frobnicate").rfind("error: ", 0), 0u);
}

TEST_F(DriverTest, TargetsResolveByPathByFieldAndByChildIndex) {
    // The same commands take a scene path, a Type.field name, an indexed list entry, or a field
    // followed by a child index, as in taptaptap/0.
    EXPECT_EQ(Do("text Canvas/TopBar/Gold"), "0");
    EXPECT_EQ(Do("text GameMaster.levelText"), "1");
    EXPECT_EQ(Do("active PlayerController.character[0]"), "true");
    EXPECT_EQ(Do("active PlayerController.character[1]"), "false");
    EXPECT_EQ(Do("fill GameMaster.expFill"), "0");
    EXPECT_EQ(Do("text PlayerController.taptaptap/0"), "Tap to run!");
    EXPECT_EQ(Do("text PlayerController.character[5]").rfind("error: ", 0), 0u);
    EXPECT_EQ(Do("text GameMaster.nothing").rfind("error: ", 0), 0u);
    // The tap screen is listed as off because the walk-in is still running. The answer closes with
    // "end", so a reader knows where the tree stops.
    const std::string tree = Do("tree Canvas/TapScreen");
    EXPECT_NE(tree.find("Canvas/TapScreen [off] -> PlayerController.AddSpeed"), std::string::npos) << tree;
    EXPECT_EQ(tree.substr(tree.size() - 3), "end");
}

TEST_F(DriverTest, RestartKeepsTheLapInProgressAndPaysWaitingLaps) {
    Do("set int GoldCoin 5");
    // Leaves one centimetre of the lap, so two taps and ten frames are enough to close it, well
    // before the sixty frames its payment waits.
    Do("set float MeterRunCurrent 49.99");
    EXPECT_EQ(Do("restart"), "ok");
    EXPECT_EQ(Do("text GameMaster.goldText"), "5");
    Do("advance 1.6");
    Do("tap 2");
    Do("frames 10");  // the lap closes; its payment waits a second
    EXPECT_EQ(Do("get int GoldCoin"), "5");
    // Read after the lap closed, so it is the start of the next lap that has to survive the
    // restart.
    const std::string meters = Do("get float MeterRunCurrent");
    EXPECT_EQ(Do("restart"), "ok");
    // 5 saved plus 10 for the waiting lap.
    EXPECT_EQ(Do("get int GoldCoin"), "15");  // paid before the store closed
    EXPECT_EQ(Do("get float MeterRunCurrent"), meters);
    EXPECT_EQ(Do("text GameMaster.goldText"), "15");
}

TEST_F(DriverTest, SpaceHeldMakesTheCatJumpAndScreenshotsAreWritten) {
    Do("advance 1.6");
    // The value is "0" and not "absent": the lap's meters are saved even while the cat stands.
    EXPECT_EQ(Do("get float MeterRunCurrent"), "0");  // no tap: the cat stands
    EXPECT_EQ(Do("key space down"), "ok");
    Do("frames 2");
    // The jump sets the cat going, so the lap moves; it changes speed, not saved stats.
    EXPECT_NE(Do("get float MeterRunCurrent"), "0");
    EXPECT_EQ(Do("get float MaxSpeed"), "absent");
    EXPECT_EQ(Do("key space up"), "ok");
    EXPECT_EQ(Do("key enter down").rfind("error: ", 0), 0u);
    const std::string png = dir + "/shot.png";
    EXPECT_EQ(Do("screenshot " + png), "ok");
    // A size check rules out an empty or cut-off file without tying the test to exact pixels.
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    EXPECT_EQ(Do("screenshot /nonexistent-folder/x.png").rfind("error: ", 0), 0u);
    // February has no 30th, so the date is refused instead of rolling over into March.
    EXPECT_EQ(Do("clock 2026-02-30T10:00:00").rfind("error: ", 0), 0u);
    EXPECT_EQ(Do("clock 2027-01-01T00:00:00"), "ok");
    EXPECT_EQ(Do("quit"), "ok");
    EXPECT_TRUE(driver->Finished());
}

}  // namespace
}  // namespace zt
