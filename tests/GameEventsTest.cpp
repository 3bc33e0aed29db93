/*
 * Checks what a game publishes to its subscribers while the game master is driven by hand, without
 * a runner. Handlers append a short line per event to one shared list, so comparing that list
 * checks the values and the order together. The remaining tests look at subscriber state at the
 * moment of publishing, at the features that react to a level-up, and at the separation of two
 * engines. Handlers have to be subscribed while the room is being built, because the scene start
 * is published by the first frame.
 */
#include <string>
#include <vector>

#include "content/WindowBar.hpp"
#include "core/GameEvents.hpp"
#include "retention/RemoteConfig.hpp"
#include "tests/support/LayoutFixture.hpp"
#include "tests/support/RoomFixture.hpp"

namespace zt::test {
namespace {

// Records what the run loop publishes, as a feature would hear it.
class GameEventsTest : public RoomFixture {
protected:
    // Declared before the subscription lists, so it is destroyed after them; the handlers write
    // into it through this.
    std::vector<std::string> heard;
    std::vector<Event<LapPaid>::Subscription> laps;
    std::vector<Event<LevelReached>::Subscription> levels;
    std::vector<Event<MetersRun>::Subscription> meters;
    std::vector<Event<CurrencyChanged>::Subscription> currencies;
    std::vector<Event<ModeGame>::Subscription> modes;
    std::vector<Event<>::Subscription> starts;

    GameEvents& Events() { return GameEvents::Of(engine); }
    // Called from the BuildRoom callback, before any frame has run. Subscribing after Frames(1)
    // would miss "started".
    void Listen() {
        GameEvents& e = Events();
        laps.push_back(e.lapPaid.Subscribe([this](const LapPaid& l) {
            heard.push_back("lap " + std::to_string(l.gold) + "/" + std::to_string(l.exp));
        }));
        levels.push_back(e.levelReached.Subscribe([this](const LevelReached& l) {
            heard.push_back("level " + std::to_string(l.reached) + " of " + std::to_string(l.level));
        }));
        currencies.push_back(e.currencyChanged.Subscribe([this](const CurrencyChanged& c) {
            heard.push_back((c.currency == Currency::Gold ? "gold " : "diamond ") + std::to_string(c.amount));
        }));
        modes.push_back(e.runModeChanged.Subscribe(
            [this](const ModeGame& m) { heard.push_back("mode " + std::to_string(static_cast<int>(m))); }));
        starts.push_back(e.sceneStarted.Subscribe([this] { heard.push_back("started"); }));
    }
};

TEST_F(GameEventsTest, SceneStartLapsCurrenciesAndLevelsArePublishedInTheirOrder) {
    BuildRoom([&] { Listen(); }, /*withRunner=*/false);
    Frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"started"}));  // the mode starts as it was: no change

    // A lap of 50 m pays 10 gold and 20 experience one second later.
    heard.clear();
    // The argument is a speed: 50 * 60 = 3000 m/s over a 1/60 s frame is 50 m, exactly one lap.
    gm->RuningCountOfMachineRunMode(50 * 60);
    EXPECT_TRUE(heard.empty());
    Frames(60);
    EXPECT_EQ(heard, (std::vector<std::string>{"gold 10", "lap 10/20"}));

    // 700 experience from level 0 climbs two levels; the innermost level-up publishes first.
    heard.clear();
    // The lap already gave 20 experience, so 680 more makes 700. Level 0 takes 250 and level 1
    // takes 287, which leaves 163, short of the 330 for a third level. Gold goes from 10 to 15,
    // and the event carries the new total, not the 5 added.
    gm->RewardFixed(5, 700 - 20);
    EXPECT_EQ(heard, (std::vector<std::string>{"gold 15", "level 2 of 2", "level 1 of 2"}));
    heard.clear();
    // With a single argument Reward adds diamonds, not gold.
    gm->Reward(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"diamond 3"}));
}

TEST_F(GameEventsTest, MetersReachSubscribersBeforeTheLapInEveryModeAndModeChangesAreTold) {
    BuildRoom([&] { Listen(); }, /*withRunner=*/false);
    Frames(1);
    std::vector<float> lapAtPublish;
    std::vector<ModeGame> modeAtPublish;
    meters.push_back(Events().metersRun.Subscribe([&](const MetersRun& m) {
        // Reads the game master from inside the handler, which shows whether the lap had already
        // been advanced when the event went out.
        lapAtPublish.push_back(gm->meterRunCurrent);
        modeAtPublish.push_back(m.mode);
        EXPECT_EQ(m.speed, 60.0f);
    }));
    gm->RunningCount(60);  // one meter in a 1/60 s frame
    ASSERT_EQ(lapAtPublish.size(), 1u);
    EXPECT_EQ(lapAtPublish[0], 0.0f);  // heard before the lap took the meter
    EXPECT_NEAR(gm->meterRunCurrent, 1.0f, 1e-4);

    heard.clear();
    gm->SetModeGame(ModeGame::TimerRun);
    // Setting the mode it already has publishes nothing, so one "mode 1" is expected from two
    // calls.
    gm->SetModeGame(ModeGame::TimerRun);
    gm->RunningCount(60);
    EXPECT_EQ(heard, (std::vector<std::string>{"mode 1"}));
    EXPECT_EQ(modeAtPublish.back(), ModeGame::TimerRun);
    EXPECT_NEAR(gm->meterRunCurrent, 1.0f, 1e-4);  // a race takes the meters, not the room
}

TEST_F(GameEventsTest, LevelUpGrantsTheSecondCatAndRechecksTheBarThroughTheirSubscriptions) {
    RemoteConfig* rc = nullptr;
    WindowBarParts bar;
    BuildRoom([&] {
        rc = engine.CreateRoot("Remote")->AddComponent<RemoteConfig>();
        rc->unlockFeaturesConditions = {UnlockFeature{2, 4, 3, 5, 7, 9}};
        bar = BuildWindowBar(canvas, test::ShippedLayouts());
    });
    Frames(1);
    rc->tutoToggle = 0;
    bar.control->CheckUnlock();
    ASSERT_FALSE(bar.control->buttonSetBtn[1]->interactable);  // upgrades open at shown level 2

    // Exactly the 250 that level 0 needs, so reaching the requirement is enough to climb. The
    // shown level is the saved one plus one.
    gm->RewardFixed(0, 250);  // level 0 -> 1, shown 2
    EXPECT_EQ(store.GetInt("Second Character Unlock", 0), 1);
    EXPECT_EQ(store.GetInt("Harle Character Unlock", 0), 1);
    EXPECT_EQ(bar.control->level, 2);
    EXPECT_TRUE(bar.control->buttonSetBtn[1]->interactable);

    // Removed features leave: the level-up goes on without them.
    const size_t before = Events().levelReached.SubscriberCount();
    // Two subscribers go, one for the bar and one for the remote configuration, hence before - 2
    // once a frame has run. The next 400 experience covers the 287 of level 1 and must still raise
    // the level.
    bar.control->gameObject().Destroy();
    rc->gameObject().Destroy();
    Frames(1);
    EXPECT_EQ(Events().levelReached.SubscriberCount(), before - 2);
    gm->RewardFixed(0, 400);
    EXPECT_EQ(store.GetInt("Level", 0), 2);
}

TEST(GameEventsPerEngineTest, TwoEnginesKeepTheirOwnEvents) {
    Engine a, b;
    int heardA = 0, heardB = 0;
    auto sa = GameEvents::Of(a).sceneStarted.Subscribe([&] { ++heardA; });
    auto sb = GameEvents::Of(b).sceneStarted.Subscribe([&] { ++heardB; });
    // Asking twice for the same engine has to give the same object, or a subscriber and a
    // publisher would miss each other.
    EXPECT_EQ(&GameEvents::Of(a), &GameEvents::Of(a));
    EXPECT_NE(&GameEvents::Of(a), &GameEvents::Of(b));
    GameEvents::Of(a).sceneStarted.Publish();
    EXPECT_EQ(heardA, 1);
    EXPECT_EQ(heardB, 0);
}

}  // namespace
}  // namespace zt::test
