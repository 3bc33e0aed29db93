// The skeleton stand-in's animation state: numbered tracks, each advancing by its entry's time
// scale times the skeleton's; track 0 also serves the one-animation calls.
#include <gtest/gtest.h>

#include "platform/skeleton/Skeleton.hpp"

namespace zt {
namespace {

TEST(SkeletonTrackTest, EachTrackRunsAtItsOwnScaleUnderTheSkeletons) {
    Skeleton sk;
    auto run = sk.State().SetAnimation(0, "run", true);
    auto blink = sk.State().SetAnimation(3, "blink", false);
    ASSERT_TRUE(run && blink);
    EXPECT_EQ(sk.State().TrackCount(), 4);
    EXPECT_EQ(sk.State().GetCurrent(1), nullptr);
    blink->timeScale = 0.5f;
    sk.timeScale = 2;
    sk.Update(0.25f);
    EXPECT_FLOAT_EQ(run->trackTime, 0.5f);
    EXPECT_FLOAT_EQ(blink->trackTime, 0.25f);
    EXPECT_FLOAT_EQ(sk.TrackTime(), 0.5f);
    EXPECT_EQ(sk.Animation(), "run");

    // Replacing a track starts the new entry from 0; the old one stops moving.
    auto again = sk.State().SetAnimation(0, "run", true);
    EXPECT_NE(again, run);
    sk.Update(0.25f);
    EXPECT_FLOAT_EQ(again->trackTime, 0.5f);
    EXPECT_FLOAT_EQ(run->trackTime, 0.5f);
    EXPECT_FLOAT_EQ(blink->trackTime, 0.5f);
    sk.State().ClearTrack(3);
    EXPECT_EQ(sk.State().GetCurrent(3), nullptr);
    sk.Update(0.25f);  // a cleared track is skipped, the others go on
    EXPECT_FLOAT_EQ(again->trackTime, 1.0f);
    EXPECT_FLOAT_EQ(blink->trackTime, 0.5f);
}

TEST(SkeletonTrackTest, TrackNumbersOutsideTheStateAreRefused) {
    Skeleton sk;
    for (int bad : {-1, AnimationState::kMaxTracks, 2147483647}) {
        EXPECT_EQ(sk.State().SetAnimation(bad, "x", true), nullptr) << bad;
        EXPECT_EQ(sk.State().GetCurrent(bad), nullptr) << bad;
        sk.State().ClearTrack(bad);
    }
    EXPECT_EQ(sk.State().TrackCount(), 1);
}

TEST(SkeletonTrackTest, OneAnimationCallsKeepTheTimeOfTheSameAnimation) {
    Skeleton sk;
    sk.Update(0.5f);
    EXPECT_FLOAT_EQ(sk.TrackTime(), 0.5f) << "track 0 runs before anything plays";
    sk.SetAnimation("run", true);
    EXPECT_EQ(sk.TrackTime(), 0.0f);
    sk.Update(0.5f);
    sk.SetAnimation("run", false);
    EXPECT_FLOAT_EQ(sk.TrackTime(), 0.5f);
    EXPECT_FALSE(sk.Looping());
    sk.SetAnimation("idle", true);
    EXPECT_EQ(sk.TrackTime(), 0.0f);
}

}  // namespace
}  // namespace zt
