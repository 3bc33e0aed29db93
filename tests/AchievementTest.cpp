// The achievement goals on the shipped rows, driven through the run loop, the checker's
// one-second tick and the window's buttons.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "content/AchievementWindow.hpp"
#include "core/SaveKeys.hpp"
#include "platform/analytics/FakeAnalytics.hpp"
#include "platform/tables/TableReader.hpp"
#include "tests/support/RoomFixture.hpp"

namespace zt::test {
namespace {

// Reads the real achievements.csv, so the rewards in these tests follow the shipped content.
// Problems are reported with EXPECT because ASSERT needs a function that returns void. A refused
// file shows the loader's message here and leaves the list empty.
std::vector<AchievementRow> ShippedRows() {
    const std::string path = DefaultContentDir() + "/achievements.csv";
    std::string text, error;
    EXPECT_TRUE(TableReader::ReadFile(path, text, &error)) << error;
    std::vector<AchievementRow> rows;
    EXPECT_TRUE(LoadAchievementRows(TableReader(path, text), rows, &error)) << error;
    return rows;
}

// Builds a room holding the achievement window, its entry button and the checker. Tests move the
// checker's inputs, through the store, its distance field or plain frames, and then read the rows
// and the store to see what a check or a claim did.
class AchievementTest : public RoomFixture {
protected:
    static constexpr float kTick = 0.25f;  // exact in binary: a second is four frames
    FakeAnalytics analytics;
    AchievementParts parts;
    int bursts = 0;

    // Analytics is provided before the room is built so that it is there when components start.
    // One frame then runs, and the events of the start are dropped so that a test sees its own.
    // Saved values the start has to read, such as Level or DistanceRun, must be in the store
    // before this call.
    void Build() {
        engine.Provide<AnalyticsService>(&analytics);
        BuildRoom(
            [&] {
                auto* hub = canvas->AddComponent<CanvasComponentList>();
                hub->canvas = canvas;
                // The effect is swapped for a counter, which lets a test tell how many times a
                // claim played it.
                hub->diamondReceiveFX = {"DiamondFX", [this](SceneObject&) { ++bursts; }};
                parts = BuildAchievements(*canvas, *engine.FindPath("Managers"), content.layouts, ShippedRows());
            },
            false);
        engine.Step(kTick);
        analytics.TakeEvents();
    }
    // Four frames of 0.25 s add up to exactly one second, so the one-second tick cannot drift even
    // over the 7200 s of the play time test, which is 28800 frames.
    void Seconds(int s) {
        for (int i = 0; i < s * 4; ++i) engine.Step(kTick);
    }
    Achive& Row(int index) { return *parts.control->Row(index); }
    // The button decides whether a row counts as lit, and the fade is checked against it on each
    // call: 1.0 when it can be pressed, 0.7 when not. A row whose look and button disagree fails
    // here, whichever test is asking.
    bool Lit(int index) {
        Achive& r = Row(index);
        const bool on = r.receiveButton->interactable;
        EXPECT_FLOAT_EQ(r.canvasGroup->alpha, on ? 1.0f : 0.7f) << "row " << index;
        return on;
    }
    // Goes through the button like a player's press, so the answer is false when the row is not
    // interactable.
    bool Claim(int index) { return engine.Press(*Row(index).receiveButton); }
    bool IconShown() const { return parts.checker->achieveNoticeIcon->ActiveSelf(); }
    // ASSERT leaves this helper and not the calling test, which would carry on with the window
    // closed after a failed press.
    void Open() { ASSERT_TRUE(engine.Press(*parts.entry->GetComponent<Button>())); }
};

TEST_F(AchievementTest, ANewPlayerClaimsTheLevelGoalAtOnceAndTheIconHidesInThatClaim) {
    Build();
    Open();
    EXPECT_TRUE(Lit(AchivementChecker::kLevel));
    for (const int goal : {1, 2, 4, 5, 8, 9}) EXPECT_FALSE(Lit(goal)) << "goal " << goal;
    EXPECT_TRUE(IconShown());
    EXPECT_EQ(Row(0).valueText->text, "+" + std::to_string(Row(0).valueReward));

    ASSERT_TRUE(Claim(AchivementChecker::kLevel));
    // No frame has run since the press: the claim itself re-evaluates.
    EXPECT_FALSE(IconShown());
    // The claim raised the tier from 1 to 2 while the shown level is still 1, so the goal is out
    // of reach again.
    EXPECT_FALSE(Lit(AchivementChecker::kLevel));
    EXPECT_EQ(store.Get(keys::LevelAchievement), 2);
    EXPECT_GT(Row(0).valueReward, 0);
    EXPECT_EQ(store.Get(keys::Diamond), Row(0).valueReward);
    EXPECT_EQ(bursts, 1);
    EXPECT_EQ(analytics.TakeEvents(), std::vector<std::string>{"Claim_Achieve_LevelAchievement"});
    EXPECT_FALSE(Claim(AchivementChecker::kLevel)) << "an unlit row takes no press";
    // The refused press must leave the balance alone, or a quick second tap would be paid twice.
    EXPECT_EQ(store.Get(keys::Diamond), Row(0).valueReward);
}

TEST_F(AchievementTest, TheRewardLabelFollowsTheRowsRewardAtEachCheck) {
    Build();
    Open();
    // The repeated 7 checks that an unchanged reward keeps its label. The sign is put in front of
    // whatever number follows, so -5 reads "+-5", and both ends of the int range must print
    // without wrapping.
    for (const int32_t reward : {7, 7, 0, -5, INT_MAX, INT_MIN, 120}) {
        Row(0).valueReward = reward;
        parts.checker->Evaluate();
        EXPECT_EQ(Row(0).valueText->text, "+" + std::to_string(reward));
    }
}

TEST_F(AchievementTest, ShownLevelTenPaysTenClaimsInARow) {
    // The saved level counts from zero, so 9 is shown as level 10 and covers tiers 1 to 10.
    store.Set(keys::Level, 9);
    Build();
    Open();
    const int reward = Row(0).valueReward;
    for (int i = 1; i <= 10; ++i) {
        // No check is asked for between claims: each claim has to light the row again for the next
        // tier by itself.
        ASSERT_TRUE(Claim(AchivementChecker::kLevel)) << "claim " << i;
        EXPECT_EQ(store.Get(keys::Diamond), reward * i);
    }
    EXPECT_EQ(store.Get(keys::LevelAchievement), 11);
    EXPECT_FALSE(Lit(AchivementChecker::kLevel));
    // Ten claims took the tier from 1 to 11, and level 10 falls one short of it.
    EXPECT_EQ(Row(0).progressText->text, "10 / 11");
}

// A claim adds one to the tier and the check that follows normalises it. From 9 the claim gives
// 10, which is saved as 11 and asks for 100 m. The same jump comes after 900 m, where 19 goes to
// 20 and is saved as 21.
TEST_F(AchievementTest, DistanceClimbsFiftyThenHundredsThenThousands) {
    Build();
    Open();
    EXPECT_EQ(store.GetInt("DistanceAchievement", -1), 9) << "the first check writes the normalised tier";
    // Each step: just short of the threshold, then on it, then the claim.
    const struct {
        double threshold;
        int tierAfter;
    } ladder[] = {{50, 11}, {100, 12}, {200, 13}, {300, 14}, {400, 15}, {500, 16},
                  {600, 17}, {700, 18}, {800, 19}, {900, 21}, {1000, 22}, {2000, 23}};
    for (const auto& step : ladder) {
        // A tenth of a meter short, for example 49.9 for the 50 m tier, shows that the distance is
        // not rounded up before it is compared.
        parts.checker->distance = step.threshold - 0.1;
        parts.checker->Evaluate();
        EXPECT_FALSE(Lit(AchivementChecker::kDistance)) << step.threshold - 0.1 << " m";
        parts.checker->distance = step.threshold;
        parts.checker->Evaluate();
        EXPECT_TRUE(Lit(AchivementChecker::kDistance)) << step.threshold << " m";
        ASSERT_TRUE(Claim(AchivementChecker::kDistance));
        EXPECT_EQ(store.Get(keys::DistanceAchievement), step.tierAfter) << "after " << step.threshold << " m";
        // The distance still stands on the threshold just claimed, so a lit row here would mean
        // the same meters could be paid again.
        EXPECT_FALSE(Lit(AchivementChecker::kDistance)) << "claimed at " << step.threshold << " m";
    }
}

TEST_F(AchievementTest, TheRunLoopFeedsTheLifetimeDistanceAndTheTickSavesWholeMeters) {
    // The lifetime distance is saved as text, and it is set before Build because the checker loads
    // it when it starts.
    store.Set(keys::DistanceRun, "40");
    Build();
    EXPECT_DOUBLE_EQ(parts.checker->distance, 40);
    // Each frame's meters are its time x the speed; a standing or backward cat adds none.
    for (const float speed : {4.0f, 6.0f, 0.0f, -3.0f, 2.5f}) gm->RunningCount(speed);
    // The frame time is 0.25 s, so the speeds 4, 6 and 2.5 add 1 + 1.5 + 0.625 = 3.125 m to the 40
    // loaded. These numbers are exact in binary.
    EXPECT_DOUBLE_EQ(parts.checker->distance, 43.125);
    Seconds(1);
    // The tick cuts 43.125 down to 43 for the store, while the field keeps its fraction until the
    // next load.
    EXPECT_EQ(store.Get(keys::DistanceRun), "43");
    EXPECT_EQ(store.Get(keys::MeterRunCurrent), 3.125f) << "the lap took the same meters";
    // Shown again, the checker reloads whole meters: the fraction is gone.
    parts.checker->gameObject().SetActive(false);
    parts.checker->gameObject().SetActive(true);
    EXPECT_DOUBLE_EQ(parts.checker->distance, 43);
}

TEST_F(AchievementTest, PlayTimeGoalsNeedFiveTenThirtySixtyAndHundredTwentyMinutesOfTicks) {
    Build();
    Open();
    int played = 0;
    for (const int threshold : {300, 600, 1800, 3600, 7200}) {
        // The count runs on through the claims, so each round plays just the difference. For the
        // 600 s goal that is 600 - 1 - 300 = 299 seconds, then one more to reach it.
        Seconds(threshold - 1 - played);
        EXPECT_EQ(store.Get(keys::PlayTimeCount), threshold - 1);
        EXPECT_FALSE(Lit(AchivementChecker::kTimePlay)) << threshold - 1 << " s";
        Seconds(1);
        played = threshold;
        EXPECT_TRUE(Lit(AchivementChecker::kTimePlay)) << threshold << " s";
        ASSERT_TRUE(Claim(AchivementChecker::kTimePlay));
        EXPECT_EQ(store.Get(keys::PlayTimeCount), threshold) << "a claim is not a second of play";
    }
    // Five claims from tier 1 end at tier 6, whose threshold of 10800 s lies beyond this test.
    EXPECT_EQ(store.Get(keys::TimePlayAchievement), 6);
}

TEST_F(AchievementTest, OpeningTheWindowTenTimesAddsNoPlayTime) {
    Build();
    Seconds(3);
    const int before = store.Get(keys::PlayTimeCount);
    EXPECT_EQ(before, 3);
    Button* close = parts.window->Find("Frame/Close")->GetComponent<Button>();
    // No frame runs inside this loop, so any rise in the count could come from opening or closing
    // alone. That matters if opening the window also makes a check, since a check must not count
    // as a second.
    for (int i = 0; i < 10; ++i) {
        Open();
        EXPECT_TRUE(parts.control->IsOpen());
        ASSERT_TRUE(engine.Press(*close));
        EXPECT_FALSE(parts.control->IsOpen());
    }
    EXPECT_EQ(store.Get(keys::PlayTimeCount), before);
}

TEST_F(AchievementTest, CountGoalsNeedFivePerTierAndTheUnusedRowsStayInert) {
    const struct {
        int goal;
        const char* count;
    } goals[] = {{AchivementChecker::kCollectionUpgrade, "CollectionUpgradeCount"},
                 {AchivementChecker::kStatUpgrade, "StatUpgradeCount"},
                 {AchivementChecker::kWatchedAds, "AdsWatchedCount"}};
    Build();
    Open();
    // Tier 1 needs a count of 5. After the claim the count is still 5 but the tier is 2, which
    // needs more, so the row goes dark without the count being reset.
    for (const auto& g : goals) {
        store.SetInt(g.count, 4);
        parts.checker->Evaluate();
        EXPECT_FALSE(Lit(g.goal)) << g.count << " 4";
        store.SetInt(g.count, 5);
        parts.checker->Evaluate();
        EXPECT_TRUE(Lit(g.goal)) << g.count << " 5";
        ASSERT_TRUE(Claim(g.goal));
        EXPECT_FALSE(Lit(g.goal)) << g.count << " 5 at tier 2";
    }
    // This goal follows the saved stage, and stage 1 is already enough for its first tier.
    store.Set(keys::PveStage, 1);
    parts.checker->Evaluate();
    EXPECT_TRUE(Lit(AchivementChecker::kPVE));
    // These positions have no goal behind them. An empty pref means there is no tier to save, and
    // the row is hidden as well as unpressable.
    for (const int unused : {3, 6, 7}) {
        EXPECT_EQ(Row(unused).pref, "") << "row " << unused;
        EXPECT_FALSE(Row(unused).receiveButton->interactable) << "row " << unused;
        EXPECT_FALSE(Row(unused).gameObject().ActiveSelf()) << "row " << unused;
    }
}

// A claim read the distance tier with default 1 where its saved default is 9: a first claim
// then saved 2, normalised back to 9, and 50 m paid forever.
TEST(AchiveClaim, ReadsTheTierWithItsSavedDefault) {
    Engine engine{3};
    MemoryPrefStore store;
    engine.Provide<PrefStore>(&store);
    Achive* row = nullptr;
    engine.Build([&] { row = engine.CreateRoot("Row")->AddComponent<Achive>(); });
    // The row stands alone here, with no checker to normalise after it, so the raw sum is what
    // gets saved: 9 + 1 = 10 for the distance, not 11, and 1 + 1 = 2 for the others.
    for (const auto& [key, expected] : {std::pair{"DistanceAchievement", 10}, std::pair{"LevelAchievement", 2},
                                        std::pair{"TimePlayAchievement", 2}}) {
        row->pref = key;
        row->ReceiveReward();
        // The fallback of -1 cannot result from a claim, so it would show that nothing was saved.
        EXPECT_EQ(store.GetInt(key, -1), expected) << key;
    }
}

TEST(AchievementTables, ThresholdsAndTierNormalisation) {
    const struct {
        // Tiers below 9 are lifted to 9, and 10 and 20 are skipped to 11 and 21. Tiers that are
        // already valid stay as they are, so normalising twice changes nothing in these cases.
        int tier;
        int normalised;
        double meters;
    } distance[] = {{INT_MIN, 9, 50}, {0, 9, 50},     {9, 9, 50},       {10, 11, 100},
                    {19, 19, 900},   {20, 21, 1000}, {31, 31, 10000},  {INT_MAX, INT_MAX, 0}};
    for (const auto& d : distance) {
        EXPECT_EQ(AchivementChecker::NormalisedDistanceTier(d.tier), d.normalised) << d.tier;
        // The 0 in the last entry is a filler: the top tier has no ordinary distance and gets its
        // own check below.
        if (d.tier != INT_MAX) {
            EXPECT_DOUBLE_EQ(AchivementChecker::GetDistanceTable(d.normalised), d.meters) << d.tier;
        }
    }
    EXPECT_GT(AchivementChecker::GetDistanceTable(INT_MAX), 1e300) << "out of reach, not wrapped";
    const struct {
        // Tiers below the first are defined too, and the highest int gives the highest int, so a
        // huge saved tier cannot overflow into a small, reachable time.
        int tier;
        int seconds;
    } time[] = {{-1, 0}, {0, 60}, {1, 300}, {2, 600}, {3, 1800}, {4, 3600}, {5, 7200}, {6, 10800}, {INT_MAX, INT_MAX}};
    for (const auto& t : time) EXPECT_EQ(AchivementChecker::TimeTable(t.tier), t.seconds) << t.tier;
}

TEST(AchievementRows, RefusedRowsNameTheirPlace) {
    const std::string header = "position,shown,term,icon,reward\n";
    std::string good;
    for (int i = 0; i < 10; ++i) good += std::to_string(i) + ",1,T,icons/star,5\n";
    const struct {
        std::string body;
        std::string where;
    } cases[] = {
        {"0,1,T,i,5\n2,1,T,i,5\n", "t.csv:3:1"},      // a position skipped
        {"0,2,T,i,5\n", "t.csv:2:3"},                 // shown is 0 or 1
        {"0,1,T,i,-5\n", "t.csv:2:"},                 // a negative reward
        {"0,1,,i,5\n", "t.csv:2:"},                   // no term
        {"0,1,T,i,5\n1,0,T,i,5\n", "position 1"},     // a goal's row hidden
        {"0,1,T,i,5\n", "position 1"},                // goals past the last row
    };
    for (const auto& c : cases) {
        std::vector<AchievementRow> rows;
        std::string error;
        EXPECT_FALSE(LoadAchievementRows(TableReader("t.csv", header + c.body), rows, &error)) << c.body;
        EXPECT_NE(error.find(c.where), std::string::npos) << c.body << " -> " << error;
        // A refusal hands back no rows, not even the good ones read before the bad one.
        EXPECT_TRUE(rows.empty());
    }
    std::vector<AchievementRow> rows;
    std::string error;
    EXPECT_TRUE(LoadAchievementRows(TableReader("t.csv", header + good), rows, &error)) << error;
    EXPECT_EQ(rows.size(), 10u);
}

}  // namespace
}  // namespace zt::test
