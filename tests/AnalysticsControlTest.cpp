/*
 * Follows experience on its way to a level-up: GameMaster takes a reward, raises the stored level,
 * sends one event per level and opens the pop-ups. BuildAll provides the fake analytics and the
 * pop-up prefabs, and the tests then read the store, the events and the two canvases. A test that
 * writes Level or Experience straight to the store calls UpdateDataUI before it acts.
 */
#include <climits>

#include "core/CanvasComponentList.hpp"
#include "platform/analytics/FakeAnalytics.hpp"
#include "tests/support/RoomFixture.hpp"

namespace zt::test {
namespace {

class LevelUpTest : public RoomFixture {
protected:
    FakeAnalytics analytics;
    AnalysticsControl* sender = nullptr;
    CanvasComponentList* hub = nullptr;
    SceneObject* small = nullptr;

    void BuildAll() {
        engine.Provide<AnalyticsService>(&analytics);
        BuildRoom([&] {
            small = engine.CreateRoot("SmallCanvas");
            hub = canvas->AddComponent<CanvasComponentList>();
            hub->canvas = canvas;
            hub->smallCanvas = small;
            hub->levelUpPopUp = {"LevelUpPopUp", [](SceneObject&) {}};
            hub->rateUsUI = {"RateUsWindow", [](SceneObject&) {}};
        });
        sender = gm->analystics.Get();
        Frames(1);
    }
};

TEST_F(LevelUpTest, SevenHundredExperienceFromZeroSendsTwoEventsInOrderAndTwoPopUps) {
    BuildAll();
    // The first level costs 250 and the second 287, so 700 pays for both and leaves 163.
    gm->RewardFixed(0, 700);
    EXPECT_EQ(store.GetInt("Level", 0), 2);
    EXPECT_EQ(store.GetInt("Experience", 0), 163);
    EXPECT_EQ(analytics.TakeEvents(), (std::vector<std::string>{"Level_Up_001", "Level_Up_002"}));
    EXPECT_EQ(LiveChildren(*small, "LevelUpPopUp"), 2);
    EXPECT_EQ(LiveChildren(*canvas, "RateUsWindow"), 0);
}

TEST_F(LevelUpTest, EventNameKeepsAtLeastThreeDigits) {
    BuildAll();
    struct Case {
        int from;
        const char* want;
    };
    // Numbers are padded to three digits but not cut: 9 leads to 010, while 1233 leads to 1234 in
    // full.
    for (Case c : {Case{9, "Level_Up_010"}, Case{11, "Level_Up_012"}, Case{1233, "Level_Up_1234"}}) {
        store.SetInt("Level", c.from);
        store.SetInt("Experience", 0);
        gm->UpdateDataUI();
        gm->RewardFixed(0, GameMaster::ExpNeedToLevelUp(c.from));
        auto events = analytics.TakeEvents();
        ASSERT_FALSE(events.empty()) << c.from;
        EXPECT_EQ(events.front(), c.want);
    }
}

TEST_F(LevelUpTest, RateUsOpensAtShownLevelsFiveAndTenOnlyUntilVoted) {
    BuildAll();
    struct Case {
        int leaving;
        int voted;
        bool opens;
    };
    // The shown level is one above the stored one, so leaving 3 stores 4 and shows 5. A vote of -1
    // still counts as not voted.
    const Case cases[] = {{2, 0, false}, {3, 0, true}, {4, 0, false}, {8, 0, true}, {8, -1, true}, {3, 1, false}, {8, 1, false}};
    for (const Case& c : cases) {
        for (int i = 0; i < canvas->ChildCount(); ++i)
            if (canvas->Child(i)->name == "RateUsWindow") canvas->Child(i)->Destroy();
        // Lets the destruction of the previous case's window take effect before windows are
        // counted again.
        Frames(1);
        store.SetInt("VoteRateUsDone", c.voted);
        store.SetInt("Level", c.leaving);
        store.SetInt("Experience", 0);
        gm->UpdateDataUI();
        gm->RewardFixed(0, GameMaster::ExpNeedToLevelUp(c.leaving));
        EXPECT_EQ(store.GetInt("Level", 0), c.leaving + 1);
        EXPECT_EQ(LiveChildren(*canvas, "RateUsWindow"), c.opens ? 1 : 0) << "leaving " << c.leaving << " voted " << c.voted;
    }
}

TEST_F(LevelUpTest, LevelUpAskedForWithAnEmptyBarSaturatesInsteadOfWrapping) {
    BuildAll();
    // Only 100 above the smallest int, so subtracting the level's cost would wrap to a large
    // positive value.
    store.SetInt("Experience", INT_MIN + 100);
    gm->UpdateDataUI();
    gm->LevelUp();
    EXPECT_EQ(store.GetInt("Experience", 0), INT_MIN);
    EXPECT_EQ(store.GetInt("Level", 0), 1);  // a wrapped bar would have climbed on
    EXPECT_EQ(analytics.TakeEvents(), (std::vector<std::string>{"Level_Up_001"}));
}

TEST_F(LevelUpTest, ADamagedNegativeLevelClimbsOneLevelPerFirstLevelsWorth) {
    BuildAll();
    store.SetInt("Level", -1000000);
    gm->UpdateDataUI();
    gm->RewardFixed(0, 300);
    EXPECT_EQ(store.GetInt("Level", 0), -999999);
    // Below level zero the cost stays that of the first level: 300 - 250 = 50.
    EXPECT_EQ(store.GetInt("Experience", 0), 50);
}

TEST_F(LevelUpTest, AdRewardEventsStopAfterRemoveAdsButPlainEventsGoOn) {
    BuildAll();
    sender->FireEventByWatchAds("Reward_X2_Coin");
    store.SetInt("RemoveAds", 1);
    sender->FireEventByWatchAds("Reward_Diamond");
    sender->FireEvent("Unlock_Background_2");
    EXPECT_EQ(analytics.TakeEvents(), (std::vector<std::string>{"Reward_X2_Coin", "Unlock_Background_2"}));
}

TEST_F(LevelUpTest, WithoutAnAnalyticsServiceNothingBreaks) {
    // Neither a service nor the pop-up hub is set up here, and the level must still rise.
    BuildRoom();
    Frames(1);
    gm->RewardFixed(0, 300);
    EXPECT_EQ(store.GetInt("Level", 0), 1);
}

}  // namespace
}  // namespace zt::test
