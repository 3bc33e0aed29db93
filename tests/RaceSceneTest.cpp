// The race as the shipped scene builds it: the track, the same cats, the scene switch both
// ways, and a whole first race played through the driver as a script plays it.
#include <gtest/gtest.h>

#include <string>

#include "app/lib/RaceCommands.hpp"
#include "challenges/PVEGameSceneControl.hpp"
#include "core/CanvasComponentList.hpp"
#include "core/GameMaster.hpp"
#include "core/PlayerController.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/Engine.hpp"
#include "tests/support/DriverFixture.hpp"
#include "tests/support/HeadlessGame.hpp"

namespace zt {
namespace {

class RaceSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.Path().empty());
        test::ConsentOnRecord(dir.Path());
        // Every kind of race open: the challenge window refuses a kind below its level.
        game = test::StartHeadlessGame(dir.Path(), {{"Level", 20}});
        ASSERT_TRUE(game);
        Frames(60);
        e = &game->engine();
        hub = CanvasComponentList::myInstance(*e);
        ASSERT_TRUE(hub);
        race = dynamic_cast<PVEGameSceneControl*>(hub->PVE.Get());
        ASSERT_TRUE(race);
        player = GameMaster::myInstance(*e)->player.Get();
        ASSERT_TRUE(player);
    }
    void TearDown() override {
        if (game) game->Quit();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game->Step();
    }
    // Starts the stage and presses start once the walk-in has shown the control.
    void StartAndGo(RunningType kind, int index) {
        ASSERT_EQ(StartRaceStage(*game, kind, index), "");
        Frames(100);
        SceneObject* start = race->gameStartButton.Get();
        ASSERT_TRUE(start && start->ActiveInHierarchy());
        ASSERT_TRUE(e->Press(*start->GetComponent<Button>()));
        Frames(1);
        ASSERT_EQ(race->stage(), PVEGameSceneControl::Stage::Running);
    }
    float Ppm() const { return e->Find<Camera>()->pixelsPerUnit; }
    static float X(const SceneObject& o) { return o.WorldRect().x; }

    test::TempFolder dir{"zt-race-scene"};
    std::unique_ptr<Game> game;
    Engine* e = nullptr;
    CanvasComponentList* hub = nullptr;
    PVEGameSceneControl* race = nullptr;
    PlayerController* player = nullptr;
};

// The track is laid out in the runner's units: a meter is a world unit, meter 0 is where the
// cat stands in the room, and the finish, the hurdles, the rival and the cat's drawing all
// agree on it.
TEST_F(RaceSceneTest, TheHurdleTrackAndBothCatsShareOneScale) {
    const float origin = player->TrackOrigin().x;
    SceneObject* cats = e->FindPath("Room/Characters");
    ASSERT_TRUE(cats);
    StartAndGo(RunningType::Hurdle, 0);
    const float meter = race->currentLevel.meter;
    ASSERT_GT(meter, 0);

    // Drawn behind the cats, in front of nothing of the room: the room's pieces are hidden.
    SceneObject* track = hub->timerRunScene.Get();
    ASSERT_TRUE(track && track->ActiveInHierarchy());
    EXPECT_LT(track->SiblingIndex(), cats->SiblingIndex());
    EXPECT_FALSE(hub->theRoomScene->ActiveInHierarchy());

    SceneObject* hurdles = race->hurdlePosition.Get();
    ASSERT_EQ(hurdles->ChildCount(), 10);
    for (int i = 1; i <= 10; ++i)
        EXPECT_NEAR(X(*hurdles->Child(i - 1)) - origin, meter * static_cast<float>(i) * 0.994f / 11 * Ppm(), 0.5f)
            << "hurdle " << i;
    EXPECT_NEAR(X(*race->finishLine) - origin, (meter - 0.7f) * Ppm(), 0.5f);

    // Both cats start on the line and stand at their meters as they run.
    RivalControl* rival = race->rival.Get();
    ASSERT_TRUE(rival);
    for (int i = 0; i < 120; ++i) {
        if (i % 10 == 0) player->AddSpeed();
        game->Step();
    }
    ASSERT_GT(race->currentMeter, 1.0f);
    ASSERT_GT(rival->runningCount, 1.0f);
    EXPECT_NEAR(player->gameObject().Position().x - origin, race->currentMeter * Ppm(), 1.0f);
    // Two cats at the same meters are drawn side by side: the rival's picture starts at its
    // meters, the cat's is centred on the runner, so the cats are drawn half a rival on.
    const RectF r = rival->gameObject().WorldRect();
    EXPECT_NEAR(r.x - origin, rival->runningCount * Ppm(), 1.0f) << "the rival runs on another line or scale";
    const RectF cat = player->curentCharacter->gameObject().WorldRect();
    EXPECT_NEAR((cat.x + cat.w / 2) - (r.x + r.w / 2), (race->currentMeter - rival->runningCount) * Ppm(), 1.0f)
        << "the cat's drawing left the runner";
}

// The scene switch hides the room's own controls (not the tap area or the top bar) and the
// way back gives them back with the room, the cats at home and the race's world hidden.
TEST_F(RaceSceneTest, TheRoomsControlsGoAwayForTheRaceAndComeBack) {
    SceneObject* settingsObj = e->FindPath("Canvas/SettingButton");
    ASSERT_TRUE(settingsObj);
    Button* settings = settingsObj->GetComponent<Button>();
    ASSERT_TRUE(settings);
    ASSERT_TRUE(e->Press(*settings));
    Frames(1);
    ASSERT_TRUE(hub->currentSettingUI) << "the settings button opens nothing";
    hub->OpenSetting(false);
    Frames(1);
    StartAndGo(RunningType::TimerRun, 0);
    EXPECT_TRUE(hub->timeRunningUI->ActiveInHierarchy());
    EXPECT_FALSE(e->Press(*settings)) << "the room's buttons answer during a race";
    EXPECT_TRUE(e->FindPath("Canvas/TapScreen")->ActiveInHierarchy());
    EXPECT_TRUE(e->FindPath("Canvas/TopBar")->ActiveInHierarchy());
    for (int i = 0; i < 90; ++i) {
        if (i % 10 == 0) player->AddSpeed();
        game->Step();
    }
    ASSERT_GT(race->currentMeter, 0.5f);

    race->EndGameTimeOut();
    Frames(2);
    race->CombackToRoom();
    Frames(2);
    EXPECT_FALSE(hub->timeRunningUI->ActiveInHierarchy());
    EXPECT_FALSE(hub->timerRunScene->ActiveInHierarchy());
    EXPECT_TRUE(hub->theRoomScene->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(player->gameObject().Position().x, player->TrackOrigin().x);
    EXPECT_FLOAT_EQ(e->FindPath("Room/Characters")->rect.x, 0) << "the cats stay on the track";
    EXPECT_TRUE(e->Press(*settings)) << "the room's buttons stay dead after the race";
}

class RaceDriverTest : public test::DriverFixture {
protected:
    // Repeats a command until its answer is `want`, at most `tries` times.
    bool Until(const std::string& cmd, const std::string& step, const std::string& want, int tries) {
        for (int i = 0; i < tries; ++i) {
            if (Do(cmd) == want) return true;
            Do(step);
        }
        return Do(cmd) == want;
    }
};

// A new player's first race, as a script plays it: started through the window's play button,
// taps refused until go, tapped to the win, claimed, and back in a room that has moved to its
// second lap row, with the tutorial over.
TEST_F(RaceDriverTest, AFreshPlayerWinsTheFirstRivalStageAndTheRoomMovesOn) {
    StartGame(11, "2026-12-22T10:00:00", /*withTutorial=*/true);
    Do("frames 2");
    ASSERT_EQ(Do("consent accept"), "ok");
    // Shown level 3, where the challenges open.
    ASSERT_EQ(Do("set int Level 2"), "ok");
    ASSERT_EQ(Do("restart"), "ok");
    Do("advance 2");
    const std::string lapBefore = Do("text GameMaster.meterText");
    EXPECT_NE(lapBefore.find("/ 50 m"), std::string::npos) << lapBefore;
    const int goldBefore = std::stoi(Do("get int GoldCoin") == "absent" ? "0" : Do("get int GoldCoin"));

    EXPECT_EQ(Do("race"), "none");
    EXPECT_EQ(Do("race start RivalRun 1"), "error: stage 1 is locked: 0 cleared");
    EXPECT_EQ(Do("race start Marathon 0").rfind("error: unknown race kind", 0), 0u);
    ASSERT_EQ(Do("race start RivalRun 0"), "ok");
    EXPECT_EQ(Do("race"), "kind RivalRun stage 0 clock - player 0.0 rival 0.0 result ready");
    EXPECT_EQ(Do("tap").rfind("error: ", 0), 0u) << "the tap area takes taps before go";
    EXPECT_EQ(Do("press-bound CanvasComponentList.OpenSetting true").rfind("error: ", 0), 0u);

    ASSERT_TRUE(Until("active PVEGameSceneControl.gameStartButton", "frames 10", "true", 30));
    EXPECT_EQ(Do("tap").rfind("error: ", 0), 0u) << "the tap area takes taps before go";
    ASSERT_EQ(Do("press-bound PVEGameSceneControl.ReadyGoClick"), "ok");
    EXPECT_EQ(Do("press-bound PVEGameSceneControl.ReadyGoClick").rfind("error: ", 0), 0u) << "start shown after go";
    Do("frames 1");
    std::string state;
    for (int i = 0; i < 300; ++i) {
        // The tap area goes at the win, which may come within these taps.
        const std::string tapped = Do("tap 6");
        state = Do("race");
        if (state.find("result running") == std::string::npos) break;
        ASSERT_EQ(tapped, "ok") << state;
    }
    ASSERT_NE(state.find("result won"), std::string::npos) << state;
    EXPECT_EQ(Do("get int \"PVE Rival Stage\""), "1");

    // The claim appears with the win panel; it pays and goes back.
    ASSERT_TRUE(Until("active PVEGameSceneControl.win", "frames 30", "true", 10));
    ASSERT_EQ(Do("press-bound PVEGameSceneControl.ReceiveReward"), "ok");
    Do("frames 2");
    EXPECT_EQ(Do("race"), "none");
    EXPECT_GT(std::stoi(Do("get int GoldCoin")), goldBefore);
    EXPECT_EQ(Do("active Canvas/RaceUI"), "false");
    const std::string lapAfter = Do("text GameMaster.meterText");
    EXPECT_NE(lapAfter.find("/ 60 m"), std::string::npos) << lapAfter;
    // The first rival stage's gift on the way back is the tutorial's end, with both cats.
    EXPECT_EQ(Do("get int TutorialAtStart"), "5");
    EXPECT_EQ(Do("get int \"Blossom Character Unlock\""), "1");
    EXPECT_EQ(Do("get int \"Harle Character Unlock\""), "1");
    EXPECT_EQ(Do("active Canvas/WindowBar/ShopButton"), "true");
    EXPECT_EQ(Do("press-bound CanvasComponentList.OpenSetting true"), "ok");
}

}  // namespace
}  // namespace zt
