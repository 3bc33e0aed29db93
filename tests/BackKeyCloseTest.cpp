// Escape as a desktop player uses it: the topmost open window closes first, through its own
// close control; with nothing open the game asks "Quit?", and Escape again (or its button)
// quits with everything saved.
#include <gtest/gtest.h>

#include "tests/support/DriverFixture.hpp"

namespace zt {
namespace {

class BackKeyTest : public test::DriverFixture {
protected:
    void SetUp() override {
        StartGame(5, "2026-12-22T10:00:00");
        ASSERT_EQ(Do("set int Level 9"), "ok");  // every window unlocked
        ASSERT_EQ(Do("restart"), "ok");
        ASSERT_EQ(Do("advance 1.6"), "ok");
    }
};

TEST_F(BackKeyTest, ClosesTheTopmostWindowFirstThenAsksAndAQuestionCanBeDeclined) {
    ASSERT_EQ(Do("press-bound ButtonWindowSetControl.ChangeWindow 1"), "ok");
    ASSERT_EQ(Do("press-bound CanvasComponentList.OpenSetting true"), "ok");
    ASSERT_EQ(Do("window"), "1");
    EXPECT_EQ(Do("key escape"), "closed");  // the settings window lies over the upgrades
    EXPECT_EQ(Do("active Canvas/SettingWindow"), "error: no object Canvas/SettingWindow");
    EXPECT_EQ(Do("window"), "1");
    EXPECT_EQ(Do("key escape"), "closed");
    EXPECT_EQ(Do("window"), "none");
    EXPECT_EQ(Do("key escape"), "asked");
    EXPECT_EQ(Do("text Canvas/QuitWindow/Panel/Title"), "Quit?");
    EXPECT_EQ(Do("press Canvas/QuitWindow/Panel/Stay"), "ok");
    EXPECT_EQ(Do("advance 0.1"), "ok");  // still playing
    EXPECT_EQ(Do("active Canvas/QuitWindow"), "error: no object Canvas/QuitWindow");
    EXPECT_FALSE(driver->Finished());
}

TEST_F(BackKeyTest, EscapeOnTheQuestionQuitsAndTheSaveIsKept) {
    ASSERT_EQ(Do("set int GoldCoin 77"), "ok");
    EXPECT_EQ(Do("key escape"), "asked");
    EXPECT_EQ(Do("key escape"), "ok");
    EXPECT_TRUE(driver->Finished());
    StartGame(5, "2026-12-22T10:05:00");
    EXPECT_EQ(Do("get int GoldCoin"), "77");
}

TEST_F(BackKeyTest, TheQuitButtonQuits) {
    EXPECT_EQ(Do("key escape"), "asked");
    EXPECT_EQ(Do("press-bound QuitQuestion.Quit"), "ok");
    EXPECT_TRUE(driver->Finished());
}

TEST_F(BackKeyTest, RateUsCloseControlClosesLikeALowerRatingWithoutTheStore) {
    // Leaving level 3 (shown 4) for shown level 5 brings the window: one lap short of it.
    ASSERT_EQ(Do("set int Level 3"), "ok");
    ASSERT_EQ(Do("set int Experience 370"), "ok");
    ASSERT_EQ(Do("set float MeterRunCurrent 49.9"), "ok");
    ASSERT_EQ(Do("restart"), "ok");
    ASSERT_EQ(Do("advance 1.6"), "ok");
    ASSERT_EQ(Do("tap 10"), "ok");
    ASSERT_EQ(Do("advance 3"), "ok");
    ASSERT_EQ(Do("get int Level"), "4");
    ASSERT_EQ(Do("active Canvas/RateUsWindow"), "true");
    EXPECT_EQ(Do("press Canvas/RateUsWindow/Panel/Close"), "ok");
    EXPECT_EQ(Do("advance 0.1"), "ok");
    EXPECT_EQ(Do("active Canvas/RateUsWindow"), "error: no object Canvas/RateUsWindow");
    EXPECT_EQ(Do("opened"), "end");  // no store page
    EXPECT_EQ(Do("get int VoteRateUsDone"), "absent");
}

}  // namespace
}  // namespace zt
