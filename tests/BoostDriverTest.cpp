// The timed boosts through the headless driver: a saved remainder resumes after a restart and
// the `boosts` command reads each boost's contribution and seconds left.
#include <gtest/gtest.h>

#include "tests/support/DriverFixture.hpp"

namespace zt {
namespace {

class BoostDriverTest : public test::DriverFixture {};

TEST_F(BoostDriverTest, SavedBoostsResumeAfterARestartAndCountDown) {
    StartGame(3, "2026-12-22T10:00:00");
    EXPECT_EQ(Do("boosts"), "buffGoldAds 0 0\nbuffExpAds 0 0\nbuffAll 0 0\nbuffAllAlter 0 0\nautorun off 0\nend");
    ASSERT_EQ(Do("set float X4AllTime 120"), "ok");
    ASSERT_EQ(Do("set float AutorunAdsTime 30"), "ok");
    ASSERT_EQ(Do("restart"), "ok");
    ASSERT_EQ(Do("advance 10"), "ok");
    EXPECT_EQ(Do("boosts"), "buffGoldAds 0 0\nbuffExpAds 0 0\nbuffAll 4 110\nbuffAllAlter 0 0\nautorun on 20\nend");
    EXPECT_EQ(Do("field BuffControl.goldMulti"), "4");
    EXPECT_EQ(Do("active Canvas/AutorunAds"), "false");
    ASSERT_EQ(Do("advance 21"), "ok");
    EXPECT_EQ(Do("boosts").find("autorun off 0\n") != std::string::npos, true);
    EXPECT_EQ(Do("active Canvas/AutorunAds/Button"), "true");
    EXPECT_EQ(Do("boosts rest").rfind("error: ", 0), 0u);
}

}  // namespace
}  // namespace zt
