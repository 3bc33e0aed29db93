/*
 * Tests laps, rewards, levels, labels and equipment numbers by calling the game master and then
 * reading the store and its text fields. A lap goes from speed to meters within a frame, and its
 * payment follows sixty frames later, so tests that expect lap gold run frames before reading it
 * or settle the waiting payments directly. Calls made with speed 0 add no distance; they serve to
 * refresh the label or to close a lap already covered. Many tests overwrite saved values or meters
 * first, so that each expectation starts from a known state.
 */
#include <climits>
#include <cmath>
#include <limits>

#include "core/DisplayFormat.hpp"
#include "tests/support/RoomFixture.hpp"

namespace zt::test {
namespace {

// Feeds a fixed speed to the game master every frame, as the runner would.
class Feeder : public Component {
    ZT_COMPONENT(Feeder)
public:
    float speed = 0;
    void Update() override { GameMaster::myInstance(engine())->RunningCount(speed); }
};

class GameMasterTest : public RoomFixture {
protected:
    Feeder* feeder = nullptr;
    // The frame run here lets Start happen before a test touches the game master. The feeder's
    // speed is still 0, so no distance is gained.
    void BuildFed() {
        BuildRoom([&] { feeder = engine.CreateRoot("Feeder")->AddComponent<Feeder>(); }, /*withRunner=*/false);
        Frames(1);  // Start
    }
};

TEST_F(GameMasterTest, SteadyRunCountsALapEveryFiveSecondsAndPaysOneSecondLater) {
    BuildFed();
    feeder->speed = 10;
    int lapFrame = -1, payFrame = -1;
    // Bounded at 420 frames, above the roughly 360 needed, so a lap that is never paid fails the
    // expectations instead of looping forever.
    for (int f = 1; f <= 7 * 60 && payFrame < 0; ++f) {
        // Meters fall only when a lap is taken off them, so a value lower than before the frame
        // marks the lap's close.
        const float before = gm->meterRunCurrent;
        Frames(1);
        if (lapFrame < 0 && gm->meterRunCurrent < before) lapFrame = f;
        if (store.GetInt("GoldCoin", 0) > 0) payFrame = f;
    }
    // 50 m at 10 m/s: the lap closes on the 300th frame, give or take float rounding.
    EXPECT_NEAR(lapFrame, 300, 1);
    EXPECT_EQ(payFrame - lapFrame, 60);
    EXPECT_EQ(store.GetInt("GoldCoin", 0), 10);
    EXPECT_EQ(store.GetInt("Experience", 0), 20);
    EXPECT_FLOAT_EQ(store.GetFloat("MeterRunCurrent", -1), gm->meterRunCurrent);
}

TEST_F(GameMasterTest, AFrameOfSeveralLapsCountsOneLapPerFrame) {
    BuildFed();
    gm->meterRunCurrent = 0;
    // One lap of 50 m is taken off per call: 120 leaves 70, the next call leaves 20, and the third
    // changes nothing because 20 is short of a lap.
    gm->RuningCountOfMachineRunMode(120 * 60);  // 120 m in one frame
    EXPECT_NEAR(gm->meterRunCurrent, 70, 1e-3);
    gm->RuningCountOfMachineRunMode(0);
    EXPECT_NEAR(gm->meterRunCurrent, 20, 1e-3);
    gm->RuningCountOfMachineRunMode(0);
    EXPECT_NEAR(gm->meterRunCurrent, 20, 1e-3);
    EXPECT_EQ(gm->meterText->text, "20.0 m / 50 m");
    // Both laps closed without a frame between them, so their payments fall due together after 60
    // frames; one more is margin.
    Frames(61);
    EXPECT_EQ(store.GetInt("GoldCoin", 0), 20);  // two laps, each paid once
}

TEST_F(GameMasterTest, LapLabelReadsAsTheMetersFormattedInFullWhateverTheStepsBetween) {
    BuildFed();
    // Ties and near-zero negatives are where a shortcut formatter would round differently.
    for (float m : {0.0f, -0.0f, -0.04f, 0.05f, 0.25f, 0.75f, 2.45f, 12.35f, 49.95f, 7.0f, 7.0f, 33.333f, 1e-7f}) {
        // The meters are written directly and the call adds none, so the label has to follow the
        // value itself. 7.0 comes twice in the list to cover a reading that did not change.
        gm->meterRunCurrent = m;
        gm->RuningCountOfMachineRunMode(0);
        EXPECT_EQ(gm->meterText->text, OneDecimal(m) + " m / 50 m") << m;
    }
    store.SetInt("PVE Rival Stage", 1);  // same meters, a longer lap
    gm->RuningCountOfMachineRunMode(0);
    EXPECT_EQ(gm->meterText->text, "0.0 m / 60 m");
}

TEST_F(GameMasterTest, LapLabelFollowsMetersThatMoveByLessThanATenth) {
    BuildFed();
    // Steps of 0.03 m: several share a tenth, and every crossing shows, also the one to "10.0".
    float m = 9.5f;
    // Forty steps of 0.03 m run from 9.5 to about 10.7, so the label grows from three characters
    // to four on the way.
    for (int i = 0; i < 40; ++i, m += 0.03f) {
        gm->meterRunCurrent = m;
        gm->RuningCountOfMachineRunMode(0);
        ASSERT_EQ(gm->meterText->text, OneDecimal(m) + " m / 50 m") << m;
    }
    // Through readings that are not numbers or too far for tenths, and back to the tenth shown
    // before them.
    for (float v : {std::nanf(""), m, -std::numeric_limits<float>::infinity(), m, -3e14f, m, 9.94f}) {
        // Each odd reading is followed by m again, so a label left over from the odd one would
        // show up as a mismatch.
        gm->meterRunCurrent = v;
        gm->RuningCountOfMachineRunMode(0);
        EXPECT_EQ(gm->meterText->text, OneDecimal(v) + " m / 50 m") << v;
    }
}

TEST_F(GameMasterTest, LapRowFollowsRivalStageAndStaysOnTheLastRowPastTheTable) {
    BuildFed();
    store.SetInt("PVE Rival Stage", 1);
    gm->RuningCountOfMachineRunMode(0);
    EXPECT_EQ(gm->meterText->text, "0.0 m / 60 m");
    // Stage 40 lies past the end of the lap table and gets its last row, a 75 m lap.
    store.SetInt("PVE Rival Stage", 40);
    gm->RuningCountOfMachineRunMode(0);
    EXPECT_EQ(gm->meterText->text, "0.0 m / 75 m");
}

TEST_F(GameMasterTest, RewardAppliesMultipliersAndFixedRewardDoesNot) {
    BuildFed();
    struct Case {
        int gold, exp, goldMulti, expMulti;
        int wantGold, wantExp;
    };
    // Equipment factors are 1 without a runner; multipliers alone here.
    for (Case c : {Case{10, 10, 2, 1, 20, 10}, Case{7, 3, 3, 4, 21, 12}, Case{0, 0, 5, 5, 0, 0}}) {
        // Both totals restart at 0 for each case. The largest experience reward is 20, far below
        // the 250 of the first level, so no level-up takes part of it away.
        store.SetInt("GoldCoin", 0);
        store.SetInt("Experience", 0);
        buffs->goldMulti = c.goldMulti;
        buffs->expMulti = c.expMulti;
        gm->Reward(c.gold, c.exp);
        EXPECT_EQ(store.GetInt("GoldCoin", -1), c.wantGold);
        EXPECT_EQ(store.GetInt("Experience", -1), c.wantExp);
        EXPECT_EQ(gm->addGoldText->text, "+" + std::to_string(c.wantGold));
    }
    store.SetInt("GoldCoin", 0);
    store.SetInt("Experience", 0);
    // The multipliers are still 5 and 5 from the last case, yet 10 and 10 arrive unchanged.
    gm->RewardFixed(10, 10);
    EXPECT_EQ(store.GetInt("GoldCoin", -1), 10);
    EXPECT_EQ(store.GetInt("Experience", -1), 10);
}

TEST_F(GameMasterTest, CurrencySumsSaturateInsteadOfWrapping) {
    BuildFed();
    // INT_MAX - 5 + 10 would pass the int range by 5, so the sum stops at INT_MAX.
    store.SetInt("GoldCoin", INT_MAX - 5);
    gm->RewardFixed(10, 0);
    EXPECT_EQ(store.GetInt("GoldCoin", 0), INT_MAX);
    store.SetInt("GoldCoin", 0);
    buffs->goldMulti = 100;
    // 2,000,000,000 * 100 is far outside int, so the product has to be limited before it is added
    // to the balance.
    gm->Reward(2'000'000'000, 0);  // the multiplied base amount alone overflows
    EXPECT_EQ(store.GetInt("GoldCoin", 0), INT_MAX);
    store.SetInt("Diamond", INT_MAX);
    gm->Reward(1);
    EXPECT_EQ(store.GetInt("Diamond", 0), INT_MAX);
    // The lower end is held too: INT_MIN + 1 - 5 stops at INT_MIN.
    store.SetInt("Counter", INT_MIN + 1);
    gm->AddPrefAValue("Counter", -5);
    EXPECT_EQ(store.GetInt("Counter", 0), INT_MIN);
}

TEST_F(GameMasterTest, ExperienceRequirementFollowsTheSinglePrecisionCurve) {
    struct Case {
        int level, need;
    };
    // The needs fit 250 * 1.15^level with the fraction dropped: 287.5 gives 287 and 330.6 gives
    // 330. Level 114 comes to about 2.08 billion and still fits an int; level 115 would be about
    // 2.39 billion and is held at INT_MAX.
    for (Case c : {Case{0, 250}, Case{1, 287}, Case{2, 330}, Case{10, 1011}, Case{200, INT_MAX}})
        EXPECT_EQ(GameMaster::ExpNeedToLevelUp(c.level), c.need) << "level " << c.level;
    EXPECT_LT(GameMaster::ExpNeedToLevelUp(114), INT_MAX);
    EXPECT_EQ(GameMaster::ExpNeedToLevelUp(115), INT_MAX);
}

TEST_F(GameMasterTest, LargeRewardClimbsSeveralLevelsAndRaisesBaseStats) {
    BuildFed();
    // 700 - 250 - 287 = 163 experience remain at level 2. The bar then shows 163 of the 330 for
    // the next level, and the label shows 3 because it counts from one.
    gm->RewardFixed(0, 700);
    EXPECT_EQ(store.GetInt("Level", -1), 2);
    EXPECT_EQ(store.GetInt("Experience", -1), 163);
    EXPECT_NEAR(store.GetFloat("Acceleration", 0), 2.7f, 1e-5);
    EXPECT_NEAR(store.GetFloat("MaxSpeed", 0), 5.4f, 1e-5);
    EXPECT_EQ(gm->levelText->text, "3");
    EXPECT_FLOAT_EQ(gm->expFill->fillAmount, 163.0f / 330.0f);
}

TEST_F(GameMasterTest, TopBarShowsCompactGold) {
    BuildFed();
    store.SetInt("GoldCoin", 1'001'000);
    store.SetInt("Diamond", 42);
    gm->UpdateDataUI();
    EXPECT_EQ(gm->goldText->text, "1m 1k");
    EXPECT_EQ(gm->diamondText->text, "42");
    EXPECT_EQ(gm->levelText->text, "1");
}

TEST_F(GameMasterTest, QuittingPaysTheLapStillWaitingExactlyOnce) {
    BuildFed();
    // Closes one lap without running a frame, so its payment is still waiting when PayPendingLaps
    // settles it.
    gm->RuningCountOfMachineRunMode(50 * 60);
    EXPECT_EQ(gm->PendingLapPayments(), 1);
    gm->PayPendingLaps();
    EXPECT_EQ(store.GetInt("GoldCoin", 0), 10);
    // Twice the normal one-second wait, enough for a second payment to show.
    Frames(120);  // the waiting sequence must not pay again
    EXPECT_EQ(store.GetInt("GoldCoin", 0), 10);
}

TEST_F(GameMasterTest, BackgroundIsSavedAndAnUnknownIndexShowsTheFirst) {
    BuildFed();
    gm->ChangeBackground(2);
    // The index counts from zero while the sprite names count from one, so 2 shows "Background 3".
    EXPECT_EQ(store.GetInt("LastBackground", -1), 2);
    EXPECT_EQ(gm->backgroundRoom->sprite, "Background 3");
    gm->ChangeBackground(9);
    EXPECT_EQ(gm->backgroundRoom->sprite, "Background 1");
    gm->ChangeBackground(-1);
    EXPECT_EQ(gm->backgroundRoom->sprite, "Background 1");
}

TEST_F(GameMasterTest, EquipmentValueDescriptionAndSpecialCondition) {
    BuildFed();
    EquipmentInformation item;
    item.nameId = "Choco";
    item.buff = BuffType::Exp;
    item.value = 10;
    item.upgradeBonusValue = 1.5f;
    store.SetInt("ChocoUpgradeLevel", 4);
    // 10 + 4 upgrade levels * 1.5 = 16.
    EXPECT_FLOAT_EQ(gm->ReturnEquipmentValueStatus(item), 16.0f);
    // Without a term table the label is empty; the number and sign still follow.
    EXPECT_EQ(gm->GetEquipmentDescript(item), "\n +16%");
    item.buff = BuffType::None;
    EXPECT_EQ(gm->GetEquipmentDescript(item), "");

    struct Case {
        const char* distance;
        const char* des;
        bool want;
    };
    // Reaching the distance exactly is enough. 5000000000 does not fit a 32-bit int and must still
    // count as far enough, while text that is no number unlocks nothing.
    for (Case c : {Case{"999", "Run 1000m", false}, Case{"1000", "Run 1000m", true},
                   Case{"5000000000", "Run 1000m", true}, Case{"1000", "Run 2000m", false},
                   Case{"junk", "Run 1000m", false}}) {
        store.SetString("DistanceRun", c.distance);
        EXPECT_EQ(gm->CheckSpecialUnlockEquipment(c.des), c.want) << c.distance << " " << c.des;
    }
}

}  // namespace
}  // namespace zt::test
