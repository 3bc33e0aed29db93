// The second cat granted by a level-up with the tutorial switched off: the keys are written
// once and the announcement shows once, with the cat's picture and name and a way to close it.
#include <gtest/gtest.h>

#include "tests/support/DriverFixture.hpp"

namespace zt {
namespace {

class SecondCatTest : public test::DriverFixture {
protected:
    // One lap short of leaving level 1 (shown 2, the default row's upgrade level).
    void OneLapShortOfLevelTwo() {
        ASSERT_EQ(Do("set int Level 0"), "ok");
        ASSERT_EQ(Do("set int Experience 240"), "ok");
        ASSERT_EQ(Do("set float MeterRunCurrent 49.9"), "ok");
        ASSERT_EQ(Do("restart"), "ok");
        ASSERT_EQ(Do("advance 1.6"), "ok");
        ASSERT_EQ(Do("tap 10"), "ok");
        ASSERT_EQ(Do("advance 3"), "ok");
        ASSERT_EQ(Do("get int Level"), "1");
    }
    int Announcements() {
        const std::string tree = Do("tree Canvas");
        int n = 0;
        for (size_t at = tree.find("Canvas/Cat2UnlockWindow [on]"); at != std::string::npos;
             at = tree.find("Canvas/Cat2UnlockWindow [on]", at + 1))
            ++n;
        return n;
    }
};

TEST_F(SecondCatTest, TheGrantingLevelUpShowsTheAnnouncementOnceAndItsCloseRemovesIt) {
    StartGame(2, "2026-12-22T10:00:00");
    ASSERT_EQ(Do("remote Tutorial_Toggle 0"), "ok");
    for (int i = 0; i < 2; ++i) {  // a fetched value is in force from the next completion
        ASSERT_EQ(Do("remote fetch"), "ok");
        ASSERT_EQ(Do("advance 0.1"), "ok");
    }
    ASSERT_EQ(Do("field RemoteConfig.tutoToggle"), "0");
    OneLapShortOfLevelTwo();
    EXPECT_EQ(Do("get int \"Second Character Unlock\""), "1");
    EXPECT_EQ(Do("get int \"Harle Character Unlock\""), "1");
    EXPECT_EQ(Announcements(), 1);
    EXPECT_EQ(Do("text Canvas/Cat2UnlockWindow/Panel/Name"), "Harle");
    EXPECT_EQ(Do("text Canvas/Cat2UnlockWindow/Panel/Title"), "A new cat!");
    EXPECT_EQ(Do("active Canvas/Cat2UnlockWindow/Panel/Picture"), "true");
    EXPECT_EQ(Do("press Canvas/Cat2UnlockWindow/Panel/Close"), "ok");
    EXPECT_EQ(Do("advance 0.1"), "ok");
    EXPECT_EQ(Announcements(), 0);

    // The next level grants nothing new.
    ASSERT_EQ(Do("set int Experience 280"), "ok");
    ASSERT_EQ(Do("set float MeterRunCurrent 49.9"), "ok");
    ASSERT_EQ(Do("restart"), "ok");
    ASSERT_EQ(Do("advance 1.6"), "ok");
    ASSERT_EQ(Do("tap 10"), "ok");
    ASSERT_EQ(Do("advance 3"), "ok");
    ASSERT_EQ(Do("get int Level"), "2");
    EXPECT_EQ(Announcements(), 0);
}

TEST_F(SecondCatTest, WithTheTutorialOnTheLevelUpGrantsNothing) {
    StartGame(2, "2026-12-22T10:00:00");
    OneLapShortOfLevelTwo();
    EXPECT_EQ(Do("get int \"Second Character Unlock\""), "absent");
    EXPECT_EQ(Announcements(), 0);
}

}  // namespace
}  // namespace zt
