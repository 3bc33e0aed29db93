// The first-run tutorial in the whole game: the stripped room, the reveal at 300 gold, the
// resume by saved step, the steps that follow spending and racing, its two ends (the first
// rival win's gift and the remote switch), and the announcement of the second cat.
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/lib/Game.hpp"
#include "core/CanvasComponentList.hpp"
#include "core/GameMaster.hpp"
#include "core/PlayerController.hpp"
#include "platform/analytics/FakeAnalytics.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/CanvasGroup.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GridLayout.hpp"
#include "platform/engine/Text.hpp"
#include "retention/PanelUnlockCatAfterTutorial.hpp"
#include "retention/RemoteConfig.hpp"
#include "retention/TutorialControl.hpp"
#include "retention/TutorialPointing.hpp"
#include "tests/support/DriverFixture.hpp"
#include "tests/support/HeadlessGame.hpp"
#include "tests/support/RoomFixture.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt {
namespace {

constexpr const char* kButtons[] = {"Canvas/WindowBar/ChallengeButton", "Canvas/WindowBar/UpgradeButton",
                                    "Canvas/WindowBar/CollectionButton", "Canvas/WindowBar/InventoryButton",
                                    "Canvas/WindowBar/ShopButton"};
// The timer reward's countdown is an entry of the right-hand bar.
constexpr const char* kSideBars[] = {"Canvas/RightBar", "Canvas/AdsPanel", "Canvas/GoldBoost"};

class TutorialTest : public ::testing::Test {
protected:
    test::TempFolder dir{"zt-tuto"};
    std::unique_ptr<Game> game;

    // A first launch with these saved values; "TutorialAtStart" 0 is a fresh install's step.
    void Start(std::map<std::string, int> ints) {
        test::ConsentOnRecord(dir.Path());
        ints.try_emplace("TutorialAtStart", 0);
        game = test::StartHeadlessGame(dir.Path(), ints);
        ASSERT_TRUE(game);
        game->Step();
    }
    Engine& E() { return game->engine(); }
    PrefStore& P() { return game->prefs(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game->Step();
    }
    bool Shown(const std::string& path) {
        const SceneObject* o = E().FindPath(path);
        return o && !o->IsDestroyed() && o->ActiveInHierarchy();
    }
    TutorialControl* Tuto() {
        CanvasComponentList* hub = CanvasComponentList::myInstance(E());
        return hub ? dynamic_cast<TutorialControl*>(hub->tuto.Get()) : nullptr;
    }
    int Announcements() {
        const SceneObject* canvas = E().FindPath("Canvas");
        return canvas ? test::LiveChildren(*canvas, "Cat2UnlockWindow") : 0;
    }
    int Completions() {
        int n = 0;
        for (const FakeAnalytics::Event& e : game->fakeAnalytics()->AllEvents()) n += e.name == "Complete_Tutorial";
        return n;
    }
    void ExpectFullRoom(const std::string& when) {
        for (const char* b : kButtons) EXPECT_TRUE(Shown(b)) << when << ": " << b;
        for (const char* s : kSideBars) EXPECT_TRUE(Shown(s)) << when << ": " << s;
        EXPECT_EQ(E().FindPath("Canvas/Tutorial"), nullptr) << when;
        EXPECT_EQ(Tuto(), nullptr) << when;
        const SceneObject* bar = E().FindPath("Canvas/WindowBar");
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->GetComponent<GridLayout>()->enabled()) << when;
        EXPECT_EQ(E().FindPath("Canvas/AutorunAds")->GetComponent<CanvasGroup>()->alpha, 1.0f) << when;
    }
};

TEST_F(TutorialTest, AFreshInstallShowsTheTapHintAloneUntilSavedGoldReaches300) {
    Start({{"GoldCoin", 299}});
    Frames(120);  // past the tap hint's own delay
    ASSERT_NE(Tuto(), nullptr);
    EXPECT_TRUE(Shown("Canvas/TapHint"));
    EXPECT_TRUE(Shown("Canvas/TopBar"));
    for (const char* b : kButtons) EXPECT_FALSE(Shown(b)) << b;
    for (const char* s : kSideBars) EXPECT_FALSE(Shown(s)) << s;
    for (const char* t : {"Canvas/Tutorial/Panel", "Canvas/Tutorial/Highlight", "Canvas/Tutorial/UpgradePointer"})
        EXPECT_FALSE(Shown(t)) << t;
    EXPECT_EQ(Tuto()->currentStep, 1);
    EXPECT_EQ(P().GetInt("TutorialAtStart", -1), 0);
    // The autorun place belongs to its own control: faded and deaf to presses, not hidden.
    Button* autorunOffer = E().FindPath("Canvas/AutorunAds/Button")->GetComponent<Button>();
    EXPECT_TRUE(autorunOffer->gameObject().ActiveInHierarchy());
    EXPECT_FALSE(E().Press(*autorunOffer));

    P().SetInt("GoldCoin", 300);
    Frames(1);
    EXPECT_EQ(Tuto()->currentStep, 2);
    EXPECT_EQ(P().GetInt("TutorialAtStart", -1), 1);
    EXPECT_TRUE(Shown("Canvas/WindowBar/UpgradeButton"));
    EXPECT_TRUE(Shown("Canvas/WindowBar/ChallengeButton"));
    EXPECT_TRUE(Shown("Canvas/Tutorial/Highlight"));
    EXPECT_FALSE(Shown("Canvas/TapHint"));
    EXPECT_FALSE(Shown("Canvas/Tutorial/Panel"));
    for (const char* b : {"Canvas/WindowBar/CollectionButton", "Canvas/WindowBar/InventoryButton", "Canvas/WindowBar/ShopButton"})
        EXPECT_FALSE(Shown(b)) << b;
    // The hidden buttons keep their places until the end: the shown two stay where they were.
    EXPECT_EQ(E().FindPath("Canvas/WindowBar/UpgradeButton")->rect.x, 148);
}

// A restart resumes by the saved step on its first frame, without waiting for anything.
TEST_F(TutorialTest, ARestartShowsTheSavedStepAtOnce) {
    struct Case {
        int saved;
        int step;
        bool upgradeShown, challengeShown, highlight, panel, upgradePointer, challengePointer;
    };
    const Case cases[] = {
        {-3, 1, false, false, false, false, false, false},  // no step the game writes: starts over
        {1, 2, true, true, true, false, false, false},
        {2, 3, true, true, false, true, false, true},
        {3, 4, true, true, false, true, true, false},
        {4, 5, true, true, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("saved step " + std::to_string(c.saved));
        // Gold enough for an upgrade keeps steps 2 and 4 waiting.
        Start({{"TutorialAtStart", c.saved}, {"GoldCoin", 150}});
        ASSERT_NE(Tuto(), nullptr);
        EXPECT_EQ(Tuto()->currentStep, c.step);
        EXPECT_EQ(Shown("Canvas/WindowBar/UpgradeButton"), c.upgradeShown);
        EXPECT_EQ(Shown("Canvas/WindowBar/ChallengeButton"), c.challengeShown);
        EXPECT_EQ(Shown("Canvas/Tutorial/Highlight"), c.highlight);
        EXPECT_EQ(Shown("Canvas/Tutorial/Panel"), c.panel);
        EXPECT_EQ(Shown("Canvas/Tutorial/UpgradePointer"), c.upgradePointer);
        EXPECT_EQ(Shown("Canvas/Tutorial/ChallengePointer"), c.challengePointer);
        EXPECT_FALSE(Shown("Canvas/WindowBar/ShopButton"));
        EXPECT_FALSE(Shown("Canvas/RightBar"));
        Frames(30);
        EXPECT_EQ(Tuto()->currentStep, c.step) << "a step moved on by itself";
        EXPECT_EQ(P().GetInt("TutorialAtStart", -1), c.saved);
        game.reset();
    }
}

// Spending the gold, the first rival win's mark and spending again walk through steps 3 to
// 5; the last mark ends the tutorial once the player is back in the room.
TEST_F(TutorialTest, SpendingAndRacingMoveThroughEveryStepToTheEnd) {
    Start({{"TutorialAtStart", 1}, {"GoldCoin", 320}});
    ASSERT_EQ(Tuto()->currentStep, 2);
    P().SetInt("GoldCoin", 99);  // bought upgrades: nothing affordable is left
    Frames(1);
    EXPECT_EQ(Tuto()->currentStep, 3);
    EXPECT_EQ(P().GetInt("TutorialAtStart", -1), 2);
    EXPECT_FALSE(Shown("Canvas/Tutorial/Highlight"));
    EXPECT_TRUE(Shown("Canvas/Tutorial/ChallengePointer"));

    P().SetInt("GoldCoin", 500);
    P().SetInt("PVE Tutorial Done", 1);
    Frames(1);
    EXPECT_EQ(Tuto()->currentStep, 4);
    EXPECT_EQ(P().GetInt("TutorialAtStart", -1), 3);
    EXPECT_TRUE(Shown("Canvas/Tutorial/UpgradePointer"));
    EXPECT_FALSE(Shown("Canvas/Tutorial/ChallengePointer"));

    P().SetInt("GoldCoin", 0);
    Frames(1);
    EXPECT_EQ(Tuto()->currentStep, 5);
    EXPECT_EQ(P().GetInt("TutorialAtStart", -1), 4);
    EXPECT_TRUE(Shown("Canvas/Tutorial/ChallengePointer"));

    // The mark lands while the race is still on screen: the end waits for the room.
    GameMaster* gm = GameMaster::myInstance(E());
    gm->SetModeGame(ModeGame::RivalRun);
    P().SetInt("PVE Tutorial Done", 2);
    Frames(5);
    ASSERT_NE(Tuto(), nullptr);
    EXPECT_EQ(Announcements(), 0);
    gm->SetModeGame(ModeGame::RunningMachine);
    Frames(2);
    EXPECT_EQ(P().GetInt("TutorialAtStart", -1), 5);
    EXPECT_EQ(Announcements(), 1);
    EXPECT_EQ(Completions(), 1);
    ExpectFullRoom("after step 5");
}

// The first rival win's gift, at whatever step the player is.
TEST_F(TutorialTest, TheFirstWinGiftEndsTheTutorialFromAnyStepWithBothCatsAndOneAnnouncement) {
    for (int saved : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE("saved step " + std::to_string(saved));
        Start({{"TutorialAtStart", saved}, {"GoldCoin", 40}});
        ASSERT_NE(Tuto(), nullptr);
        Tuto()->FinishTutorial();
        Tuto()->FinishTutorial();  // the same frame again: the object is not gone yet
        Frames(1);
        EXPECT_EQ(P().GetInt("Harle Character Unlock", 0), 1);
        EXPECT_EQ(P().GetInt("Blossom Character Unlock", 0), 1);
        EXPECT_EQ(P().GetInt("Second Character Unlock", 0), 1);
        EXPECT_EQ(P().GetInt("TutorialAtStart", -1), 5);
        EXPECT_EQ(Announcements(), 1);
        EXPECT_EQ(Completions(), 1);
        ExpectFullRoom("after the gift");
        Frames(120);
        EXPECT_EQ(Announcements(), 1) << "the announcement stays until it is confirmed";
        game.reset();
    }
}

TEST_F(TutorialTest, TheAnnouncementShowsTheCatThatJoinsAndItsConfirmRemovesTheWholePanel) {
    struct Case {
        int firstPlayerIndex;
        const char* joins;
    };
    // Out-of-range indexes are kept inside the cat set rather than read past it.
    for (const Case& c : {Case{0, "Harle"}, Case{1, "Blossom"}, Case{7, "Blossom"}, Case{-2, "Harle"}}) {
        SCOPED_TRACE(c.firstPlayerIndex);
        Start({{"TutorialAtStart", 2}});
        E().Find<RemoteConfig>()->firstPlayerIndex = c.firstPlayerIndex;
        Tuto()->FinishTutorial();
        Frames(2);
        ASSERT_EQ(Announcements(), 1);
        EXPECT_EQ(E().FindPath("Canvas/Cat2UnlockWindow/Panel/Name")->GetComponent<Text>()->text, c.joins);
        auto* panel = E().FindPath("Canvas/Cat2UnlockWindow")->GetComponent<PanelUnlockCatAfterTutorial>();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->catReceive->sprite, c.joins);
        EXPECT_EQ(Shown("Canvas/Cat2UnlockWindow/Panel/Cat0"), std::string(c.joins) == "Harle");
        EXPECT_EQ(Shown("Canvas/Cat2UnlockWindow/Panel/Cat1"), std::string(c.joins) == "Blossom");
        ASSERT_TRUE(E().Press(*E().FindPath("Canvas/Cat2UnlockWindow/Panel/Close")->GetComponent<Button>()));
        Frames(1);
        EXPECT_EQ(Announcements(), 0);
        game.reset();
    }
}

TEST_F(TutorialTest, ACatAlreadyAnnouncedIsGrantedWithoutASecondAnnouncement) {
    Start({{"TutorialAtStart", 1}, {"Second Character Unlock", 1}});
    Tuto()->FinishTutorial();
    Frames(1);
    EXPECT_EQ(Announcements(), 0);
    EXPECT_EQ(P().GetInt("Blossom Character Unlock", 0), 1);
    EXPECT_EQ(P().GetInt("Harle Character Unlock", 0), 1);
    EXPECT_EQ(P().GetInt("TutorialAtStart", -1), 5);
}

// A game closed between the first rival win and the way back: the gift never came, so the
// next start ends the tutorial as the gift would have.
TEST_F(TutorialTest, AStartAfterTheFirstWinMarkEndsTheTutorialWithBothCats) {
    Start({{"TutorialAtStart", 2}, {"PVE Tutorial Done", 2}});
    Frames(1);
    EXPECT_EQ(P().GetInt("TutorialAtStart", -1), 5);
    EXPECT_EQ(P().GetInt("Harle Character Unlock", 0), 1);
    EXPECT_EQ(P().GetInt("Blossom Character Unlock", 0), 1);
    EXPECT_EQ(Announcements(), 1);
    EXPECT_EQ(Completions(), 1);
    ExpectFullRoom("at start");
}

TEST_F(TutorialTest, ASavedStepPastTheEndStartsWithTheFullRoomAndNothingGranted) {
    Start({{"TutorialAtStart", 9}});
    Frames(1);
    ExpectFullRoom("at start");
    EXPECT_EQ(Announcements(), 0);
    EXPECT_EQ(Completions(), 0);
    EXPECT_EQ(P().GetInt("Second Character Unlock", 0), 0);
}

TEST_F(TutorialTest, CheckCoinEnoughNeedsTheCheapestOfTheThreeNextUpgrades) {
    struct Case {
        float speedLv, accelLv, critLv, buffCost;
        int gold;
        bool enough;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 99, false},
        {0, 0, 0, 0, 100, true},                // speed and acceleration cost 100 at level 0
        {60, 60, 0, 0, 199, false},             // crit alone: twice the factor
        {60, 60, 0, 0, 200, true},
        {0, 0, 0, 50, 50, true},                // the equipment's cost reduction halves the price
        {0, 0, 0, 50, 49, false},
    };
    Start({{"TutorialAtStart", 1}});
    TutorialControl* t = Tuto();
    ASSERT_NE(t, nullptr);
    PlayerController* player = GameMaster::myInstance(E())->player.Get();
    for (const Case& c : cases) {
        P().SetFloat("MaxSpeed Bonus", c.speedLv);
        P().SetFloat("Acceleration Bonus", c.accelLv);
        P().SetFloat("CritRate Bonus", c.critLv);
        P().SetInt("GoldCoin", c.gold);
        player->buffCost = c.buffCost;
        EXPECT_EQ(t->CheckCoinEnough(), c.enough) << c.gold << " gold, levels " << c.speedLv << "/" << c.accelLv << "/"
                                                  << c.critLv << ", reduction " << c.buffCost;
    }
}

TEST(TutorialPointingTest, APointerInAWindowRemovesItselfWhenItStarts) {
    Engine engine{1};
    SceneObject* pointer = nullptr;
    SceneObject* window = nullptr;
    engine.Build([&] {
        window = engine.CreateRoot("Window");
        pointer = window->AddChild("Pointer");
        pointer->AddComponent<TutorialPointing>();
    });
    engine.Step(1.0f / 60.0f);
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(engine.FindPath("Window/Pointer"), nullptr);
    EXPECT_NE(engine.FindPath("Window"), nullptr);
}

// The remote switch through the driver: the service's value, two completions, and the room.
class TutorialSwitchTest : public test::DriverFixture {};

TEST_F(TutorialSwitchTest, TheRemoteSwitchAtZeroClosesARunningTutorialOnTheNextFrame) {
    StartGame(6, "2026-12-22T10:00:00", /*withTutorial=*/true);
    ASSERT_EQ(Do("active Canvas/WindowBar/ShopButton"), "false");
    ASSERT_EQ(Do("field TutorialControl.currentStep"), "1");
    ASSERT_EQ(Do("remote Tutorial_Toggle 0"), "ok");
    ASSERT_EQ(Do("remote fetch"), "ok");
    ASSERT_EQ(Do("frames 1"), "ok");  // the first completion still applies the set from before
    ASSERT_EQ(Do("active Canvas/WindowBar/ShopButton"), "false");
    ASSERT_EQ(Do("remote fetch"), "ok");
    ASSERT_EQ(Do("frames 1"), "ok");
    ASSERT_EQ(Do("field RemoteConfig.tutoToggle"), "0");
    ASSERT_EQ(Do("frames 1"), "ok");
    for (const char* b : {"ChallengeButton", "UpgradeButton", "CollectionButton", "InventoryButton", "ShopButton"})
        EXPECT_EQ(Do(std::string("active Canvas/WindowBar/") + b), "true") << b;
    EXPECT_EQ(Do("active Canvas/RightBar"), "true");
    EXPECT_EQ(Do("tree Canvas/Tutorial").rfind("error", 0), 0u) << "the tutorial's object is still there";
    EXPECT_EQ(Do("get int TutorialAtStart"), "5");
    EXPECT_EQ(Do("get int \"PVE Tutorial Done\""), "2");
    EXPECT_EQ(Do("get int \"Second Character Unlock\""), "absent");  // the level-up grants it later

    // The next launch starts with the full room.
    ASSERT_EQ(Do("restart"), "ok");
    EXPECT_EQ(Do("active Canvas/WindowBar/ShopButton"), "true");
}

}  // namespace
}  // namespace zt
