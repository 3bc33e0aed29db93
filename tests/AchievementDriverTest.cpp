// The achievement goals through the headless driver: the goal list, a claim as a player makes
// it, and the lifetime distance a restart reads back.
#include <gtest/gtest.h>

#include "tests/support/DriverFixture.hpp"
#include "tests/support/HeadlessGame.hpp"

namespace zt {
namespace {

class AchievementDriverTest : public test::DriverFixture {};

TEST_F(AchievementDriverTest, ListsTheGoalsAndClaimsThroughTheWindow) {
    test::ConsentOnRecord(dir);
    StartGame(5, "2026-12-22T10:00:00");
    // A player past the tutorial, which hides the side bars and the entry with them.
    ASSERT_EQ(Do("set int TutorialAtStart 5"), "ok");
    ASSERT_EQ(Do("restart"), "ok");
    EXPECT_EQ(Do("achievements"),
              "0 LevelAchievement tier 1 progress 1 / 1 claimable\n"
              "1 DistanceAchievement tier 9 progress 0 / 50 waiting\n"
              "2 PVEAchievement tier 1 progress 0 / 1 waiting\n"
              "4 CollectionUpgradeAchievement tier 1 progress 0 / 5 waiting\n"
              "5 StatUpgradeAchievement tier 1 progress 0 / 5 waiting\n"
              "8 TimePlayAchievement tier 1 progress 0 / 300 waiting\n"
              "9 AdsWatchedAchievement tier 1 progress 0 / 5 waiting\n"
              "end");
    EXPECT_EQ(Do("active Canvas/AchievementEntry/Notice"), "true");
    EXPECT_EQ(Do("claim-achievement 0"), "error: the achievement window is not open");
    ASSERT_EQ(Do("press Canvas/AchievementEntry"), "ok");
    EXPECT_EQ(Do("audio").find("click") != std::string::npos, true) << Do("audio");
    const std::string goal = "text Canvas/AchievementWindow/Frame/List/Row0/Goal";
    EXPECT_EQ(Do(goal), "Reach level 1");
    EXPECT_EQ(Do("claim-achievement 0"), "ok");
    EXPECT_EQ(Do(goal), "Reach level 2") << "the claim shows the next target at once";
    EXPECT_EQ(Do("text Canvas/AchievementWindow/Frame/List/Row0/Progress"), "1 / 2");
    EXPECT_EQ(Do("get int Diamond"), "50");
    EXPECT_EQ(Do("get int LevelAchievement"), "2");
    EXPECT_EQ(Do("active Canvas/AchievementEntry/Notice"), "false");
    EXPECT_EQ(Do("claim-achievement 0"), "error: goal 0 is not claimable");
    EXPECT_EQ(Do("claim-achievement 3"), "error: no goal at position 3");

    ASSERT_EQ(Do("set string DistanceRun 120"), "ok");
    ASSERT_EQ(Do("restart"), "ok");
    EXPECT_NE(Do("achievements").find("1 DistanceAchievement tier 9 progress 120 / 50 claimable\n"), std::string::npos);
    ASSERT_EQ(Do("press-bound AchievementControl.Open"), "ok");
    ASSERT_EQ(Do("claim-achievement 1"), "ok");
    EXPECT_NE(Do("achievements").find("1 DistanceAchievement tier 11 progress 120 / 100 claimable\n"), std::string::npos);
    // The back key closes the window as its close control does.
    EXPECT_EQ(Do("key escape"), "closed");
    EXPECT_EQ(Do("active Canvas/AchievementWindow"), "false");
}

}  // namespace
}  // namespace zt
