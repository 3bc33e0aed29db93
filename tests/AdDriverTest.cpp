// The ad and consent commands as a script uses them.
#include "tests/support/DriverFixture.hpp"

namespace zt::test {
namespace {

class AdDriverTest : public DriverFixture {};

TEST_F(AdDriverTest, ConsentAndEachScriptedEndingOfARewardedVideo) {
    StartGame(3, "2026-12-20T10:00:00");
    EXPECT_EQ(Do("consent accept"), "error: no consent window is open");  // asked for on the first frames
    Do("frames 2");
    EXPECT_EQ(Do("consent accept"), "ok");
    EXPECT_EQ(Do("consent decline"), "error: no consent window is open");
    Do("advance 3");
    EXPECT_EQ(Do("ad"), "none, banner on");

    // Closed at once: no boost; the tap area takes taps again.
    EXPECT_EQ(Do("ad close"), "ok");
    EXPECT_EQ(Do("press-bound AdsControl.CallShowRewardAds 1"), "ok");
    Do("frames 1");
    EXPECT_EQ(Do("ad"), "none, banner on");
    EXPECT_EQ(Do("field AdsControl.buffGoldAds"), "0");

    // None available: the request only logs.
    Do("advance 3");
    EXPECT_EQ(Do("ad unavailable"), "ok");
    EXPECT_EQ(Do("press-bound AdsControl.CallShowRewardAds 1"), "ok");
    EXPECT_EQ(Do("ad"), "none, banner on");
    EXPECT_EQ(Do("field AdsControl.buffGoldAds"), "0");

    // Watched to the end: it pays and closes itself; taps are refused while it shows.
    Do("advance 3");
    EXPECT_EQ(Do("ad earn"), "ok");
    EXPECT_EQ(Do("press-bound AdsControl.CallShowRewardAds 1"), "ok");
    Do("frames 1");
    EXPECT_EQ(Do("ad"), "rewarded 5, banner on");
    EXPECT_EQ(Do("tap"), "error: the tap area is hidden or covered");
    EXPECT_EQ(Do("key escape"), "ignored");
    Do("advance 5.1");
    EXPECT_EQ(Do("ad"), "none, banner on");
    EXPECT_EQ(Do("field AdsControl.buffGoldAds"), "2");

    EXPECT_EQ(Do("ad inter fail"), "ok");
    EXPECT_EQ(Do("ad inter ready"), "ok");
    EXPECT_EQ(Do("ad later"), "error: usage: ad earn|close|unavailable, ad inter ready|fail, ad");
    EXPECT_EQ(Do("consent maybe"), "error: usage: consent accept|decline");
}

}  // namespace
}  // namespace zt::test
