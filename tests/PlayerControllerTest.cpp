/*
 * Drives the running cat frame by frame, at 60 frames a second, and checks how taps become charge,
 * charge becomes speed, and speed becomes meters. SetUp leaves the cat at the start of its
 * walk-in, so tests about tapping and running first step past it with SkipWalkIn. Many tests write
 * the player's fields directly to reach a state at once. Saved bonuses and worn equipment count
 * only after UpdatePlayerInfor has worked them into the effective stats, so tests that change them
 * call it before checking.
 */
#include "tests/support/RoomFixture.hpp"

namespace zt::test {
namespace {

class PlayerTest : public RoomFixture {
protected:
    void SetUp() override {
        RoomFixture::SetUp();
        BuildRoom();
        Frames(1);  // Start: walk-in begins
    }
    // 95 frames are about 1.58 seconds, just past the walk-in's 1.5 seconds (90 frames).
    void SkipWalkIn() { Frames(95); }
};

TEST_F(PlayerTest, TapsFillTheChargeInHalves) {
    SkipWalkIn();
    player->countSet = 0;
    player->AddSpeed();
    EXPECT_FLOAT_EQ(player->countSet, 0.5f);
    player->AddSpeed();
    EXPECT_FLOAT_EQ(player->countSet, 1.0f);
    player->AddSpeed();
    EXPECT_FLOAT_EQ(player->countSet, 1.0f);
    player->countSet = -3;  // a long-decayed charge starts from zero again
    player->AddSpeed();
    EXPECT_FLOAT_EQ(player->countSet, 0.5f);
}

TEST_F(PlayerTest, OneTapAcceleratesForHalfASecondThenTheCatSlowsAtTopSpeedPerSecond) {
    SkipWalkIn();
    player->AddSpeed();
    // A tap adds half a charge, which drains in half a second, or 30 frames. At 29 some is left,
    // and the cat has gained 2.5 * 29 / 60, about 1.21.
    Frames(29);
    EXPECT_GT(player->countSet, 0);
    const float peak = player->currentSpeed;
    EXPECT_NEAR(peak, 2.5f * 29 / 60, 1e-3);
    // Two frames rather than one step clearly past the end of the charge, so rounding cannot leave
    // a trace of it.
    Frames(2);
    EXPECT_LE(player->countSet, 0);
    const float before = player->currentSpeed;
    Frames(6);
    // Without charge the cat loses its top speed of 5 per second: 0.5 over six frames.
    EXPECT_NEAR(before - player->currentSpeed, 5.0f * 6 / 60, 1e-3);
}

TEST_F(PlayerTest, SpeedStopsAtTopSpeedButTheFrameBeforeTheClampCountsItsMeters) {
    SkipWalkIn();
    player->currentSpeed = player->maxSpeed;
    player->countSet = 1;
    const float meters = gm->meterRunCurrent;
    Frames(1);
    EXPECT_FLOAT_EQ(player->currentSpeed, player->maxSpeed);
    // The meters use the speed before the clamp: top speed plus one frame's acceleration.
    const float expect = (player->maxSpeed + player->acceleration * kStep) * kStep;
    // (5 + 2.5 / 60) / 60 is about 0.0840, against 0.0833 at the clamped speed, so the tolerance
    // is tight enough to tell the two apart.
    EXPECT_NEAR(gm->meterRunCurrent - meters, expect, 1e-5);
}

TEST_F(PlayerTest, WalkInHidesTheTapAreaForOneAndAHalfSeconds) {
    EXPECT_FALSE(tapScreen->ActiveSelf());
    // With the frame from SetUp this makes 81, still short of 90; the next 12 lead to 93.
    Frames(80);
    EXPECT_FALSE(tapScreen->ActiveSelf());
    Frames(12);
    EXPECT_TRUE(tapScreen->ActiveSelf());
    // Resetting begins the walk-in again, and the tap area goes at once, without waiting for a
    // frame.
    player->ResetRunning();
    EXPECT_FALSE(tapScreen->ActiveSelf());
}

TEST_F(PlayerTest, TapHintShowsOneAndAHalfSecondsAfterTheLastTapAndHidesOnTheNext) {
    SkipWalkIn();
    player->AddSpeed();
    // One frame short of 1.5 seconds; three more pass it.
    Frames(89);
    EXPECT_FALSE(hint->ActiveSelf());
    Frames(3);
    EXPECT_TRUE(hint->ActiveSelf());
    engine.Press(*tapScreen->GetComponent<Button>());
    EXPECT_FALSE(hint->ActiveSelf());
}

TEST_F(PlayerTest, SuperRunDoublesTheCapAndEndsWhenTheChargeRunsOut) {
    SkipWalkIn();
    player->countSet = 1;
    player->Crit();
    EXPECT_TRUE(player->isCriting);
    EXPECT_FLOAT_EQ(player->multiSpeed, 2);
    // Each super run takes 0.1 off the factor for the chance of the next one.
    EXPECT_FLOAT_EQ(player->critMultiRate, 0.9f);
    EXPECT_TRUE(gm->critText->ActiveSelf());
    for (int i = 0; i < 240; ++i) {
        // The charge is refilled every frame because a super run ends when it is empty. 240 frames
        // are 4 seconds, within the run's five.
        player->countSet = 1;
        Frames(1);
    }
    EXPECT_GT(player->currentSpeed, player->maxSpeed);
    EXPECT_LE(player->currentSpeed, 2 * player->maxSpeed);
    // A second of the timer is still left, so what ends the run here is the empty charge.
    player->countSet = 0;  // no more taps
    Frames(1);
    EXPECT_FALSE(player->isCriting);
    EXPECT_FLOAT_EQ(player->multiSpeed, 1);
    EXPECT_FALSE(gm->critText->ActiveSelf());
}

TEST_F(PlayerTest, SuperRunLastsFiveSecondsAndChainedOnesGetRarer) {
    SkipWalkIn();
    player->Crit();
    player->Crit();  // a second one replaces the first timer
    // Two starts take 0.1 each, from 1 down to 0.8.
    EXPECT_NEAR(player->critMultiRate, 0.8f, 1e-6);
    // The full charge leaves the timer as the one thing that can end the run: 299 frames fall just
    // short of five seconds, and two more pass them.
    for (int i = 0; i < 299; ++i) {
        player->countSet = 1;
        Frames(1);
    }
    EXPECT_TRUE(player->isCriting);
    player->countSet = 1;
    Frames(2);
    EXPECT_FALSE(player->isCriting);
    // Three failed rolls restore the full chance.
    for (int i = 0; i < 3; ++i) player->CritRateControl();
    EXPECT_FLOAT_EQ(player->critMultiRate, 1);
}

TEST_F(PlayerTest, NoCritRollWhileTheChargeIsLow) {
    SkipWalkIn();
    // At 99 a roll would almost surely succeed, so a missing super run points to the skipped roll
    // rather than to luck.
    store.SetFloat("CritRate", 99);
    player->UpdatePlayerInfor();
    player->timeCritRecent = 2;
    player->countSet = 0.2f;
    player->CheckCrit();
    EXPECT_FALSE(player->isCriting);
    EXPECT_FLOAT_EQ(player->timeCritRecent, 2);  // such seconds do not count
}

TEST_F(PlayerTest, JumpLeavesAQuarterOfTopSpeedWithinFiveToAHundred) {
    SkipWalkIn();
    struct Case {
        float maxSpeed, want;
    };
    // A quarter of 12 is 3, raised to 5; of 40 it is 10, kept; of 1000 it is 250, lowered to 100.
    for (Case c : {Case{12, 5}, Case{40, 10}, Case{1000, 100}}) {
        player->maxSpeed = c.maxSpeed;
        player->currentSpeed = c.maxSpeed;
        player->Jump();
        EXPECT_FLOAT_EQ(player->currentSpeed, c.want);
    }
    EXPECT_EQ(cats[0]->myAnimator->CurrentState(), "Jump");
}

TEST_F(PlayerTest, EffectiveStatsCombineBaseBonusesAndEquipment) {
    player->UpdatePlayerInfor();
    EXPECT_FLOAT_EQ(player->acceleration, 2.5f);
    EXPECT_FLOAT_EQ(player->maxSpeed, 5.0f);
    EXPECT_FLOAT_EQ(player->critRate, 1.0f);
    EXPECT_FLOAT_EQ(player->buffExp, 1.0f);
    EXPECT_FLOAT_EQ(player->buffGold, 1.0f);
    EXPECT_FLOAT_EQ(player->buffCost, 0.0f);

    store.SetFloat("Acceleration Bonus", 3);
    store.SetFloat("MaxSpeed Bonus", 2);
    EquipmentInformation crit{.nameId = "Lucky", .buff = BuffType::Crit, .value = 5};
    EquipmentInformation speed{.nameId = "Fast", .buff = BuffType::Speed, .value = 10};
    EquipmentInformation speed2{.nameId = "Faster", .buff = BuffType::Speed, .value = 10};
    EquipmentInformation sale{.nameId = "Cheap", .buff = BuffType::Sale, .value = 500};
    cats[0]->myEquipment.current_Skin = &crit;
    cats[0]->myEquipment.curent_Hood = &speed;
    cats[0]->myEquipment.current_Mask = &speed2;
    cats[0]->myEquipment.current_Shirt = &sale;
    player->UpdatePlayerInfor();
    // Each acceleration point adds 0.1: 2.5 + 3 * 0.1.
    EXPECT_NEAR(player->acceleration, 2.8f, 1e-5);
    // Each speed point adds 0.2, giving 5.4. Two 10% items then multiply by 1.1 * 1.1 = 1.21, for
    // 6.534; adding the percentages would give 6.48.
    EXPECT_NEAR(player->maxSpeed, 5.4f * 1.21f, 1e-4);  // percentages compound
    EXPECT_FLOAT_EQ(player->critRate, 6.0f);
    // A 500% sale is held at 99, so the discount never reaches the full price.
    EXPECT_FLOAT_EQ(player->buffCost, 99.0f);
    // The slot points at `crit`, so the next update sees the new value: 1 + 500, held at 99.
    crit.value = 500;
    player->UpdatePlayerInfor();
    EXPECT_FLOAT_EQ(player->critRate, 99.0f);
}

TEST_F(PlayerTest, ALevelUpMakesTheCatFasterAtOnce) {
    // 250 experience is enough for one level, worth 0.2 top speed and 0.1 acceleration. The test
    // does not call UpdatePlayerInfor, so the reward itself must refresh the stats.
    gm->RewardFixed(0, 250);
    EXPECT_NEAR(player->maxSpeed, 5.2f, 1e-5);
    EXPECT_NEAR(player->acceleration, 2.6f, 1e-5);
}

TEST_F(PlayerTest, GoldFactorFromEquipmentReachesTheReward) {
    EquipmentInformation gold{.nameId = "Coin", .buff = BuffType::Gold, .value = 15};
    cats[0]->myEquipment.current_Skin = &gold;
    player->UpdatePlayerInfor();
    buffs->goldMulti = 2;
    gm->Reward(10, 10);
    // 10 * 2 from the buff, then 15% from the equipment: 23. Neither factor touches the
    // experience.
    EXPECT_EQ(store.GetInt("GoldCoin", 0), 23);
    EXPECT_EQ(store.GetInt("Experience", 0), 10);
}

TEST_F(PlayerTest, AnUnknownSavedCatShowsCatZeroAndIsLogged) {
    // The room's cats are 0 and 1, so 2 is the first index past the end and -1 lies below the
    // start.
    for (int stale : {2, -1}) {
        SCOPED_TRACE(stale);
        logLines.clear();
        store.SetInt("CurrentCharacter", stale);
        player->UpdateCharacterChange();
        EXPECT_EQ(player->curentCharacter.Get(), cats[0]);
        EXPECT_TRUE(cats[0]->gameObject().ActiveSelf());
        EXPECT_FALSE(cats[1]->gameObject().ActiveSelf());
        EXPECT_TRUE(Logged("cat " + std::to_string(stale) + " does not exist; showing cat 0"));
    }
    logLines.clear();
    store.SetInt("CurrentCharacter", 1);
    player->UpdateCharacterChange();
    EXPECT_EQ(player->curentCharacter.Get(), cats[1]);
    // A valid choice is shown without any log line, so the message stays a sign of a stale save.
    EXPECT_TRUE(logLines.empty());
}

}  // namespace
}  // namespace zt::test
