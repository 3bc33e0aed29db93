// The headless driver played the way a script plays it: commands in, one answer out.
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/DriverFixture.hpp"

namespace zt {
namespace {

class DriverTest : public test::DriverFixture {
protected:
    void SetUp() override { StartGame(3, "2026-12-22T10:00:00"); }
};

TEST_F(DriverTest, TokenizerGroupsQuotedWords) {
    std::vector<std::string> t;
    ASSERT_TRUE(HeadlessDriver::Tokenize(R"(get int "PVE Rival Stage")", t, nullptr));
    EXPECT_EQ(t, (std::vector<std::string>{"get", "int", "PVE Rival Stage"}));
    ASSERT_TRUE(HeadlessDriver::Tokenize(R"(set string "a \"b\"" "")", t, nullptr));
    EXPECT_EQ(t, (std::vector<std::string>{"set", "string", "a \"b\"", ""}));
    EXPECT_FALSE(HeadlessDriver::Tokenize(R"(get int "open)", t, nullptr));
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
    EXPECT_EQ(Do("press-bound PlayerController.AddSpeed"), "ok");
    EXPECT_EQ(Do("press-bound PlayerController.Jump").rfind("error: ", 0), 0u);
}

TEST_F(DriverTest, ReadsAndWritesSavedValuesWithTypesAndSpaces) {
    EXPECT_EQ(Do("get int \"PVE Rival Stage\""), "absent");
    EXPECT_EQ(Do("set int \"PVE Rival Stage\" 2"), "ok");
    EXPECT_EQ(Do("get int \"PVE Rival Stage\""), "2");
    EXPECT_EQ(Do("set float MaxSpeed 7.5"), "ok");
    EXPECT_EQ(Do("get float MaxSpeed"), "7.5");
    EXPECT_EQ(Do("set string DistanceRun 1200"), "ok");
    EXPECT_EQ(Do("get string DistanceRun"), "1200");
    EXPECT_EQ(Do("set int GoldCoin 3000000000").rfind("error: ", 0), 0u);
    EXPECT_EQ(Do("get nope X").rfind("error: ", 0), 0u);
    EXPECT_EQ(Do("frobnicate").rfind("error: ", 0), 0u);
}

TEST_F(DriverTest, TargetsResolveByPathByFieldAndByChildIndex) {
    EXPECT_EQ(Do("text Canvas/TopBar/Gold"), "0");
    EXPECT_EQ(Do("text GameMaster.levelText"), "1");
    EXPECT_EQ(Do("active PlayerController.character[0]"), "true");
    EXPECT_EQ(Do("active PlayerController.character[1]"), "false");
    EXPECT_EQ(Do("fill GameMaster.expFill"), "0");
    EXPECT_EQ(Do("text PlayerController.taptaptap/0"), "Tap to run!");
    EXPECT_EQ(Do("text PlayerController.character[5]").rfind("error: ", 0), 0u);
    EXPECT_EQ(Do("text GameMaster.nothing").rfind("error: ", 0), 0u);
    const std::string tree = Do("tree Canvas/TapScreen");
    EXPECT_NE(tree.find("Canvas/TapScreen [off] -> PlayerController.AddSpeed"), std::string::npos) << tree;
    EXPECT_EQ(tree.substr(tree.size() - 3), "end");
}

TEST_F(DriverTest, RestartKeepsTheLapInProgressAndPaysWaitingLaps) {
    Do("set int GoldCoin 5");
    Do("set float MeterRunCurrent 49.99");
    EXPECT_EQ(Do("restart"), "ok");
    EXPECT_EQ(Do("text GameMaster.goldText"), "5");
    Do("advance 1.6");
    Do("tap 2");
    Do("frames 10");  // the lap closes; its payment waits a second
    EXPECT_EQ(Do("get int GoldCoin"), "5");
    const std::string meters = Do("get float MeterRunCurrent");
    EXPECT_EQ(Do("restart"), "ok");
    EXPECT_EQ(Do("get int GoldCoin"), "15");  // paid before the store closed
    EXPECT_EQ(Do("get float MeterRunCurrent"), meters);
    EXPECT_EQ(Do("text GameMaster.goldText"), "15");
}

TEST_F(DriverTest, SpaceHeldMakesTheCatJumpAndScreenshotsAreWritten) {
    Do("advance 1.6");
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
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    EXPECT_EQ(Do("screenshot /nonexistent-folder/x.png").rfind("error: ", 0), 0u);
    EXPECT_EQ(Do("clock 2026-02-30T10:00:00").rfind("error: ", 0), 0u);
    EXPECT_EQ(Do("clock 2027-01-01T00:00:00"), "ok");
    EXPECT_EQ(Do("quit"), "ok");
    EXPECT_TRUE(driver->Finished());
}

}  // namespace
}  // namespace zt
