// The rival runner: steady acceleration to its top speed, its own super-run rolls, hurdle
// jumps, and the distance the race compares with the player's.
#include <gtest/gtest.h>

#include <vector>

#include "challenges/RivalControl.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/SceneObject.hpp"

namespace zt {
namespace {

constexpr float kStep = 1.0f / 60.0f;

struct RivalScene {
    Engine engine{7};
    RivalControl* rival = nullptr;
    Animator* anim = nullptr;

    RivalScene(float acceleration, float maxSpeed, float critRate) {
        engine.Build([&] {
            SceneObject* o = engine.CreateRoot("Rival", {0, 600, 240, 200});
            anim = o->AddComponent<Animator>();
            anim->AddState("Jump");
            rival = o->AddComponent<RivalControl>();
            rival->animator = anim;
            rival->acceleration = acceleration;
            rival->maxSpeed = maxSpeed;
            rival->critRate = critRate;
        });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }
};

TEST(RivalControlTest, ReachesTopSpeedAfterItsRiseAndCountsTheMetersOnTheWay) {
    RivalScene s(2, 10, 0);
    s.rival->StartRun();
    s.Frames(240);
    EXPECT_NEAR(s.rival->currentSpeed, 8, 1e-3);  // still rising after 4 s
    s.Frames(60);
    EXPECT_NEAR(s.rival->currentSpeed, 10, 1e-3);
    // 25 m for the rise, plus the frames' own steps (the speed is taken before the clamp).
    EXPECT_NEAR(s.rival->runningCount, 25.08f, 0.01f);
    s.Frames(60);
    EXPECT_FLOAT_EQ(s.rival->currentSpeed, 10);
    EXPECT_NEAR(s.rival->runningCount, 25.08f + 10 + 2 * kStep * kStep * 60, 0.02f);
    // The rival stands where its distance says, its height as placed.
    EXPECT_FLOAT_EQ(s.rival->gameObject().Position().x, s.rival->runningCount);
    EXPECT_FLOAT_EQ(s.rival->gameObject().Position().y, 600);
    EXPECT_FLOAT_EQ(s.anim->GetFloat("BlendRun"), 1);
}

TEST(RivalControlTest, StartRunRestartsFromZeroAndEndRunStopsTheMotionButNotTheRolls) {
    RivalScene s(2, 10, 0);
    s.rival->StartRun();
    s.Frames(120);
    s.rival->StartRun();
    EXPECT_FLOAT_EQ(s.rival->runningCount, 0);
    s.Frames(30);
    s.rival->EndRun();
    const float stoppedAt = s.rival->runningCount;
    EXPECT_GT(stoppedAt, 0);
    EXPECT_FLOAT_EQ(s.anim->GetFloat("BlendRun"), 0);
    s.rival->critRate = 100;  // a roll after the end still starts a super run
    s.Frames(90);
    EXPECT_FLOAT_EQ(s.rival->runningCount, stoppedAt);
    EXPECT_TRUE(s.rival->isCriting);
}

TEST(RivalControlTest, WithoutAnyChanceThereIsNeverASuperRun) {
    RivalScene s(2, 10, 0);
    s.rival->StartRun();
    for (int second = 0; second < 60; ++second) {
        s.Frames(60);
        ASSERT_FALSE(s.rival->isCriting) << "at " << second + 1 << " s";
        ASSERT_FLOAT_EQ(s.rival->multiSpeed, 1);
    }
    EXPECT_FLOAT_EQ(s.rival->currentSpeed, 10);
}

TEST(RivalControlTest, ACertainChanceStartsASuperRunAtTheFirstRollThenEachSuccessCostsATenth) {
    RivalScene s(2, 10, 100);
    s.rival->StartRun();
    s.Frames(59);
    EXPECT_FALSE(s.rival->isCriting);
    s.Frames(2);  // the first roll, one second after the start
    ASSERT_TRUE(s.rival->isCriting);
    EXPECT_FLOAT_EQ(s.rival->multiSpeed, 2);
    EXPECT_TRUE(s.anim->GetBool("SuperRun"));
    EXPECT_NEAR(s.rival->critMultiRate, 0.9f, 1e-6);
    EXPECT_FLOAT_EQ(s.rival->timeCritRecent, 3);
    // The super run doubles the rise and the cap; no roll is made while it lasts.
    const float speed = s.rival->currentSpeed;
    s.Frames(60);
    EXPECT_NEAR(s.rival->currentSpeed - speed, 4, 1e-3);
    // A roll made the moment it ends would start the next one at once; this one ends.
    s.rival->critRate = 0;
    int frames = 60;
    while (s.rival->isCriting && frames < 400) {
        s.Frames(1);
        ++frames;
        if (frames == 290) {
            EXPECT_GT(s.rival->currentSpeed, 10);
        }
    }
    EXPECT_NEAR(frames, 300, 2);  // five seconds
    EXPECT_NEAR(s.rival->critMultiRate, 0.9f, 1e-6);
    EXPECT_FALSE(s.anim->GetBool("SuperRun"));
    s.Frames(1);
    EXPECT_FLOAT_EQ(s.rival->currentSpeed, 10);  // back to the top speed at once

    // The second success, with chance 0.9, costs another tenth.
    s.rival->critRate = 100;
    for (int i = 0; i < 20 * 60 && !s.rival->isCriting; ++i) s.Frames(1);
    ASSERT_TRUE(s.rival->isCriting);
    EXPECT_NEAR(s.rival->critMultiRate, 0.8f, 1e-6);

    // Three failed rolls in a row give the full chance back, not fewer.
    s.rival->critRate = 0;
    std::vector<float> left;
    for (int i = 0; i < 12 * 60; ++i) {
        s.Frames(1);
        if (left.empty() || left.back() != s.rival->timeCritRecent) left.push_back(s.rival->timeCritRecent);
        if (s.rival->timeCritRecent > 0) {
            ASSERT_NEAR(s.rival->critMultiRate, 0.8f, 1e-6) << "after " << 3 - s.rival->timeCritRecent << " failures";
        }
    }
    EXPECT_EQ(left.front(), 3);
    EXPECT_LE(s.rival->timeCritRecent, 0);
    EXPECT_FLOAT_EQ(s.rival->critMultiRate, 1);
}

TEST(RivalControlTest, ARollSucceedsWithTheChanceTimesItsFactor) {
    RivalScene s(2, 10, 100);
    for (const float factor : {0.9f, 0.8f, 0.5f}) {
        int successes = 0;
        const int rolls = 4000;
        for (int i = 0; i < rolls; ++i) {
            s.rival->critMultiRate = factor;
            s.rival->CheckCrit();
            if (s.rival->isCriting) ++successes;
            s.rival->StopCrit();
        }
        EXPECT_NEAR(static_cast<double>(successes) / rolls, factor, 0.02) << "factor " << factor;
    }
}

TEST(RivalControlTest, AJumpLeavesAQuarterOfTheTopSpeedWithinFiveToAHundred) {
    struct Case {
        float maxSpeed, after;
    };
    for (const Case c : {Case{12, 5}, Case{40, 10}, Case{20, 5}, Case{600, 100}}) {
        RivalScene s(2, c.maxSpeed, 0);
        s.rival->currentSpeed = c.maxSpeed;
        s.rival->Jump();
        EXPECT_FLOAT_EQ(s.rival->currentSpeed, c.after) << "top speed " << c.maxSpeed;
        EXPECT_EQ(s.anim->CurrentState(), "Jump");
    }
    // It accelerates again from there.
    RivalScene s(2, 12, 0);
    s.rival->StartRun();
    s.Frames(1);
    s.rival->currentSpeed = 12;
    s.rival->Jump();
    s.Frames(60);
    EXPECT_NEAR(s.rival->currentSpeed, 7, 1e-3);
}

}  // namespace
}  // namespace zt
