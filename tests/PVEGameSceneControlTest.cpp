// The challenge race on the real run loop: the runner, the game master, the ad boosts and a
// small race of its own (signs, panels, a track with a finish line and a hurdle place, a rival
// template). Frames are a quarter second, exact in binary, so meters add up exactly.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsControl.hpp"
#include "challenges/PVEGameSceneControl.hpp"
#include "content/BoostBar.hpp"
#include "content/GameContent.hpp"
#include "content/MainScene.hpp"
#include "core/AdMediation.hpp"
#include "core/AnalysticsControl.hpp"
#include "core/BuffControl.hpp"
#include "core/CameraZoomControl.hpp"
#include "core/CanvasComponentList.hpp"
#include "core/GameMaster.hpp"
#include "core/PlayerController.hpp"
#include "core/TutorialGuide.hpp"
#include "platform/analytics/FakeAnalytics.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/MemoryPrefStore.hpp"
#include "tests/support/LayoutFixture.hpp"

namespace zt::test {
namespace {

// Whole challenge races are played frame by frame on a scene put together in code, and their
// signs, save values and analytics events are checked. RaceGame builds the scene and drives it: a
// stage is started, eight frames let the cat walk in, ReadyGoClick opens the race, and MeterFeed
// then reports a fixed speed to the game master until the race is won or lost. The fixture keeps
// the store and the analytics outside RaceGame, so replacing the game acts as a restart on the
// same save. Expected numbers follow from this frame length: a speed of 10 covers 2.5 m a frame.
constexpr float kTick = 0.25f;

// Stands in for the ad network and counts the two calls the interstitial test asks about; the
// remaining overrides do nothing, so no ad is shown and no reward arrives by itself.
class CountingMediation : public AdMediation {
    ZT_COMPONENT(CountingMediation)
public:
    int interstitials = 0, consentChecks = 0;
    void CallRewardVideo() override {}
    void ResetTimeDelayAds() override {}
    void ResetTimeDelayAds(int) override {}
    void CheckAndShowInter() override { ++interstitials; }
    void LevelShowCMP() override { ++consentChecks; }
    void HideBanner() override {}
    void ShowBanner() override {}
};

class CountingTutorial : public TutorialGuide {
    ZT_COMPONENT(CountingTutorial)
public:
    int finished = 0;
    void FinishTutorial() override { ++finished; }
};

// Hands the game master a steady speed every frame, after the runner's own report, as a
// runner at that speed would.
class MeterFeed : public Component {
    ZT_COMPONENT(MeterFeed)
public:
    float speed = 0;
    void Update() override {
        // A speed of 0 switches the feed off instead of reporting a standstill, so tests that tap
        // the cat are measured by the runner's own report alone.
        if (speed > 0)
            if (GameMaster* gm = GameMaster::myInstance(engine())) gm->RunningCount(speed);
    }
};

// By default the rival starts at its top speed and neither accelerates nor lands crits, so it
// covers exactly 2.5 m a frame. Tests that need another rival change these before it is spawned.
struct RivalStats {
    float acceleration = 0, maxSpeed = 10, startSpeed = 10, critRate = 0;
};

// One game: built on a shared store, so a second one is the same save after a restart.
struct RaceGame {
    Engine engine{7};
    GameContent content;
    RivalStats rivalStats;
    GameMaster* gm = nullptr;
    PlayerController* player = nullptr;
    BuffControl* buffs = nullptr;
    AdsControl* ads = nullptr;
    CountingMediation* mediation = nullptr;
    CountingTutorial* tuto = nullptr;
    CanvasComponentList* hub = nullptr;
    PVEGameSceneControl* race = nullptr;
    CameraZoomControl* zoom = nullptr;
    MeterFeed* feed = nullptr;
    SceneObject *tapScreen = nullptr, *roomUI = nullptr, *raceUI = nullptr, *room = nullptr, *track = nullptr;
    std::vector<float> runnerJumps, rivalJumps;  // world x of the jumper at each jump

    RaceGame(MemoryPrefStore& store, FakeAnalytics& analytics) {
        // The game borrows both services by pointer. They belong to the fixture and must outlive
        // it.
        engine.Provide<PrefStore>(&store);
        engine.Provide<AnalyticsService>(&analytics);
        engine.log().SetSink([](bool, const std::string&) {});
        // Rows count from 0, so row 5 is the last one, with 95. The test for rival stage four
        // recognizes the move to that row by "/ 95 m" on the room's meter.
        content.runningMachine.runningData = {{"A", 50, 10, 20}, {"B", 60, 14, 26}, {"C", 70, 18, 30},
                                              {"D", 80, 22, 34}, {"E", 90, 26, 38}, {"F", 95, 30, 42}};
        content.backgrounds = {"Background 1", "Background 2", "Background 3"};
        content.layouts = ShippedLayouts();
        engine.Build([&] { Build(); });
    }

    void Build() {
        const RunLoopScene s = BuildRunLoop(engine, content, true);
        gm = s.gm;
        player = s.player;
        buffs = s.buffs;
        tapScreen = s.tapScreen;
        room = engine.FindPath("Room");
        zoom = engine.FindPath("Managers/MainCamera")->GetComponent<CameraZoomControl>();
        gm->analystics = s.managers->AddChild("AnalysticsControl")->AddComponent<AnalysticsControl>();
        feed = s.managers->AddChild("Feed")->AddComponent<MeterFeed>();
        ads = s.managers->AddChild("AdsControl")->AddComponent<AdsControl>();
        mediation = s.managers->AddChild("Mediation")->AddComponent<CountingMediation>();
        tuto = s.managers->AddChild("Tutorial")->AddComponent<CountingTutorial>();
        gm->maxAds = mediation;
        gm->ads = ads;
        buffs->adsControl = ads;
        gm->autorun = BuildBoostBar(s.canvas, buffs, ads, content.layouts).autorun;

        hub = s.canvas->AddComponent<CanvasComponentList>();
        hub->canvas = s.canvas;
        hub->diamondReceiveFX = {"DiamondFX", [](SceneObject&) {}};
        hub->ads = ads;
        hub->tuto = tuto;
        roomUI = s.canvas->AddChild("RoomUI");
        hub->roomSceneUI = roomUI;
        hub->theRoomScene = room;

        // The track: its meter 0 is the cat's spot in the room.
        track = engine.CreateRoot("Track");
        track->worldSpace = true;
        SceneObject* finish = track->AddChild("Finish")->AddChild("FinishLine", {0, 700, 20, 200});
        // x 360 is where the cat stands at meter 0, and a meter is 160 pixels wide, so a hurdle at
        // m meters has a world x of 360 + 160 m.
        SceneObject* hurdles = track->AddChild("Hurdles", {360, 817, 0, 0});
        track->SetActive(false);
        hub->timerRunScene = track;

        raceUI = s.canvas->AddChild("RaceUI");
        hub->timeRunningUI = raceUI;
        race = raceUI->AddComponent<PVEGameSceneControl>();
        race->ready = raceUI->AddChild("Ready");
        race->go = raceUI->AddChild("Go");
        race->lose = raceUI->AddChild("Lose");
        race->win = raceUI->AddChild("Win");
        race->giveUpButton = raceUI->AddChild("GiveUp");
        race->adsButton = raceUI->AddChild("Ads");
        race->gameStartButton = raceUI->AddChild("Start");
        race->onlyRetry = race->lose->AddChild("OnlyRetry");
        race->normalRetry = race->lose->AddChild("NormalRetry");
        race->playerSlider = raceUI->AddChild("PlayerSlider")->AddComponent<Slider>();
        race->timerSlider = raceUI->AddChild("TimerSlider")->AddComponent<Slider>();
        race->timeText = raceUI->AddChild("Time")->AddComponent<Text>();
        race->meterText = raceUI->AddChild("Meter")->AddComponent<Text>();
        race->rewardGoldText = race->win->AddChild("Gold")->AddComponent<Text>();
        race->rewardExpText = race->win->AddChild("Exp")->AddComponent<Text>();
        race->iconMode = raceUI->AddChild("Icon")->AddComponent<Image>();
        race->iconTimerMode = "icons/clock";
        race->iconRivalMode = "icons/rival";
        SceneObject* counters = raceUI->AddChild("Counters");
        race->durableCountPlayer = counters->AddChild("Box")->AddChild("Player")->AddComponent<Text>();
        race->durableCountOpponent = counters->AddChild("Opponent")->AddComponent<Text>();
        race->zoomControl = zoom;
        race->finishLine = finish;
        race->hurdlePosition = hurdles;
        race->hurdleObject = {"Hurdle", [](SceneObject&) {}};
        race->offsetRival = {0, 760};
        // Hidden until StartStage, which sets the level before it shows this panel, so the race is
        // not opened by a stage start without a level to run.
        raceUI->SetActive(false);
        gm->timerRunSceneControl = race;
        hub->PVE = race;

        s.ui->Target(hub).Finish();
    }
    // The cat's animator is chosen at the runner's start.
    void WatchRunnerJumps() {
        // Still null before the runner's first frame, so call this after the frame that the
        // fixture's Restart runs.
        Animator* anim = player->animator.Get();
        ASSERT_NE(anim, nullptr);
        anim->OnStateEnter("Jump", [this] { runnerJumps.push_back(player->gameObject().WorldRect().x); });
    }

    TimeRunningLevel Level(RunningType kind, float meter, float time = 0, int gold = 30, int exp = 12) {
        TimeRunningLevel l;
        l.nameRace = "Test";
        l.runningType = kind;
        l.meter = meter;
        l.time = time;
        l.goldReward = gold;
        l.expReward = exp;
        // Kinds without a rival keep an empty template. The template holds a pointer to this game
        // and reads rivalStats when the rival is made, so a level must not be used after a
        // Restart, and changed stats still reach a level built earlier.
        if (HasRival(kind))
            l.rival = {"Rival", [this](SceneObject& o) {
                           auto* anim = o.AddComponent<Animator>();
                           anim->AddState("Jump");
                           auto* r = o.AddComponent<RivalControl>();
                           r->animator = anim;
                           r->acceleration = rivalStats.acceleration;
                           r->maxSpeed = rivalStats.maxSpeed;
                           r->currentSpeed = rivalStats.startSpeed;
                           r->critRate = rivalStats.critRate;
                           anim->OnStateEnter("Jump", [this, r] { rivalJumps.push_back(r->gameObject().WorldRect().x); });
                       }};
        return l;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kTick);
    }
    // What the challenge window does to start a stage.
    void StartStage(const TimeRunningLevel& level, int index) {
        // Switching the runner off and on again sends its components through disable and enable,
        // and ResetRunning then clears the run, so that nothing from the room or an earlier race
        // carries over into this one.
        player->gameObject().SetActive(false);
        player->gameObject().SetActive(true);
        player->ResetRunning();
        // Level and index have to be in place before raceUI is shown below, because the race reads
        // its signs and targets from them as it opens.
        race->currentLevel = level;
        race->currentIndexLevel = index;
        roomUI->SetActive(false);
        raceUI->SetActive(true);
        room->SetActive(false);
        track->SetActive(true);
        // There are two race modes for four kinds: the hurdle and long runs, which also have a
        // rival, share RivalRun with the plain rival race.
        gm->SetModeGame(level.runningType == RunningType::TimerRun ? ModeGame::TimerRun : ModeGame::RivalRun);
    }
    // Started, walked in and past the go.
    void StartAndGo(const TimeRunningLevel& level, int index) {
        StartStage(level, index);
        // Eight frames are two seconds, enough for the walk-in to finish and the start button to
        // appear; a press before that does not start the race.
        Frames(8);
        race->ReadyGoClick();
    }
    // Runs until the race is decided; the number of frames it took.
    int RunUntilDecided(float speed, int limit = 2000) {
        // The limit of 2000 frames, 500 seconds of game time, stops a race that can't be decided,
        // and the caller's check of stage or count then fails instead of the test hanging. The
        // feed is switched off afterwards so its speed doesn't run on into the room or the next
        // race.
        feed->speed = speed;
        int n = 0;
        while (race->stage() == PVEGameSceneControl::Stage::Running && n < limit) {
            Frames(1);
            ++n;
        }
        feed->speed = 0;
        return n;
    }
    // At 200 m/s the cat makes 50 m a frame, which decides the 40 m races used here in the first
    // frame, while a rival has 2.5 m. A long run still lasts until its time is up. The assertion
    // returns from this helper only, so the calling test goes on after a failure.
    void Win(const TimeRunningLevel& level, int index) {
        StartAndGo(level, index);
        RunUntilDecided(200);
        ASSERT_EQ(race->stage(), PVEGameSceneControl::Stage::Won);
    }
    // Turns world x back into meters: 6760 gives (6760 - 360) / 160 = 40.
    float RunnerMeters() const { return (player->gameObject().WorldRect().x - 360) / 160; }
};

class PVEGameSceneControlTest : public ::testing::Test {
protected:
    // Store and analytics are declared before the game, so they are destroyed after it and its
    // borrowed pointers stay valid to the end.
    MemoryPrefStore store;
    FakeAnalytics analytics;
    std::unique_ptr<RaceGame> game;

    void SetUp() override { Restart(); }
    void Restart() {
        // The old game has to be gone before the new one is built; with the assignment alone both
        // would exist for a moment on the same store.
        game.reset();
        game = std::make_unique<RaceGame>(store, analytics);
        // One frame lets the components start. The events of that start are then thrown away, so a
        // test can compare the event list with just what it caused.
        game->Frames(1);
        analytics.TakeEvents();
    }
    RaceGame& g() { return *game; }
    PVEGameSceneControl& race() { return *game->race; }
    bool Has(const std::vector<std::string>& events, const std::string& name) {
        for (const auto& e : events)
            if (e == name) return true;
        return false;
    }
};

using Stage = PVEGameSceneControl::Stage;

TEST_F(PVEGameSceneControlTest, ATimedRunWinsTheFrameItReaches300MetersAndIsLostAtZeroOtherwise) {
    g().StartStage(g().Level(RunningType::TimerRun, 300, 30), 0);
    EXPECT_EQ(race().timeText->text, "30s");
    EXPECT_EQ(race().meterText->text, "0.0m / 300m");
    g().Frames(8);
    race().ReadyGoClick();
    g().feed->speed = 20;  // 5 m a frame: 300 m after 15 s
    // Four frames are one second, so the clock goes from 30 to 29. With the 55 below that makes 59
    // frames of 5 m, 295 m in total, one frame short of the finish.
    g().Frames(4);
    EXPECT_EQ(race().timeText->text, "29s");
    g().Frames(55);
    EXPECT_FLOAT_EQ(race().currentMeter, 295);
    EXPECT_EQ(race().stage(), Stage::Running);
    EXPECT_EQ(race().meterText->text, "295.0m / 300m");
    g().Frames(1);
    EXPECT_FLOAT_EQ(race().currentMeter, 300);
    EXPECT_EQ(race().stage(), Stage::Won);
    EXPECT_EQ(race().timeText->text, "15s");
    EXPECT_TRUE(Has(analytics.TakeEvents(), "Win_PvE_TimerRun_Level_0"));
    EXPECT_EQ(g().player->animator->CurrentState(), "Win");
    EXPECT_FLOAT_EQ(g().player->currentSpeed, 0);
    EXPECT_FALSE(g().tapScreen->ActiveSelf());

    // Runs the same stage again without leaving the track, so the walk-in and the go are needed
    // once more. The earlier TakeEvents emptied the list, which is why just the loss is expected
    // at the end.
    race().Retry();
    g().Frames(8);
    race().ReadyGoClick();
    EXPECT_EQ(g().RunUntilDecided(9), 120);  // 270 m when the 30 s are up
    EXPECT_EQ(race().stage(), Stage::Lost);
    EXPECT_EQ(race().timeText->text, "0s");
    EXPECT_EQ(analytics.TakeEvents(), std::vector<std::string>{"Lose_PvE_TimerRun_Level_0"});
}

TEST_F(PVEGameSceneControlTest, FinishingInTheFrameTheClockRunsOutIsAWinOnly) {
    g().StartAndGo(g().Level(RunningType::TimerRun, 300, 30), 2);
    // 2.5 m a frame: the 120th frame brings both 300 m and 0 s.
    EXPECT_EQ(g().RunUntilDecided(10), 120);
    EXPECT_EQ(race().stage(), Stage::Won);
    // Thirty more frames with the clock already at zero: a loss that came late would add a second
    // event or open the lose panel.
    g().Frames(30);
    EXPECT_EQ(analytics.TakeEvents(), std::vector<std::string>{"Win_PvE_TimerRun_Level_2"});
    EXPECT_TRUE(race().win->ActiveSelf());
    EXPECT_FALSE(race().lose->ActiveSelf());
}

TEST_F(PVEGameSceneControlTest, ARivalRunIsDecidedInTheFrameTheRivalReachesTheDistanceAndATieFrameWins) {
    // The rival covers 2.5 m a frame: 50 m in the 20th frame after the go.
    struct Case {
        float playerSpeed;
        Stage result;
        int frame;
    };
    // At 9.6 m/s the cat has 20 x 2.4 = 48 m when the rival finishes and loses. At 10 both reach
    // 50 m in frame 20, and the tie goes to the player. At 12 it has 17 x 3 = 51 m and wins three
    // frames ahead of the rival.
    for (const Case& c : {Case{9.6f, Stage::Lost, 20}, Case{10, Stage::Won, 20}, Case{12, Stage::Won, 17}}) {
        SCOPED_TRACE(c.playerSpeed);
        Restart();
        g().StartAndGo(g().Level(RunningType::RivalRun, 50), 1);
        EXPECT_EQ(g().RunUntilDecided(c.playerSpeed), c.frame);
        EXPECT_EQ(race().stage(), c.result);
        // The slider shows the share of the distance the rival still has to go. After 17 frames it
        // has run 42.5 m, which leaves 1 - 42.5 / 50 = 0.15.
        EXPECT_FLOAT_EQ(race().timerSlider->Value(), c.frame == 20 ? 0.0f : 1 - 17 * 2.5f / 50);
    }
}

TEST_F(PVEGameSceneControlTest, ALongRunTieWinsAndBeingBehindWhenTimeIsUpLoses) {
    for (const float behind : {0.0f, 0.4f}) {
        SCOPED_TRACE(behind);
        Restart();
        g().StartAndGo(g().Level(RunningType::LongRun, 200, 25), 0);
        EXPECT_FALSE(race().meterText->gameObject().ActiveSelf());
        EXPECT_FALSE(race().finishLine->ActiveSelf());
        // 25 seconds are 100 frames. The rival makes 250 m in that time, while the player makes
        // 250 m or, at 9.6 m/s, 240 m. Both pass the level's 200 m well before, so a long run is
        // decided by the clock and not by the distance.
        EXPECT_EQ(g().RunUntilDecided(10 - behind), 100);
        EXPECT_FLOAT_EQ(race().rival->runningCount, 250);
        EXPECT_EQ(race().stage(), behind == 0 ? Stage::Won : Stage::Lost);
        EXPECT_EQ(race().durableCountOpponent->text, "250.0m");
    }
}

TEST_F(PVEGameSceneControlTest, AFirstClearRaisesTheKindAndPaysItsGiftOnTheWayBackAndARepeatChangesNothing) {
    struct Case {
        RunningType kind;
        const char* key;
    };
    for (const Case& c : {Case{RunningType::TimerRun, "PVE Time Stage"}, Case{RunningType::RivalRun, "PVE Rival Stage"},
                          Case{RunningType::LongRun, "PVE Durable Stage"}, Case{RunningType::Hurdle, "PVE Hurdle Stage"}}) {
        SCOPED_TRACE(c.key);
        // The stored number is the index of the next stage to clear, so with 2 saved a win at
        // index 2 is a first clear and raises it to 3. The total over all kinds has its own
        // counter, which goes from 7 to 8.
        store.SetInt(c.key, 2);
        store.SetInt("PVE Stage", 7);
        // The store survives the loop, so what an earlier kind's gift left behind is cleared
        // before the new game loads it.
        store.SetInt("Diamond", 0);
        store.SetFloat("AutorunAdsTime", 0);
        store.SetFloat("GoldBuffX2AdsTime", 0);
        store.SetFloat("ExpBuffX2AdsTime", 0);
        Restart();
        const auto level = g().Level(c.kind, 40, 5);
        g().Win(level, 2);
        EXPECT_EQ(store.GetInt(c.key, 0), 3);
        EXPECT_EQ(store.GetInt("PVE Stage", 0), 8);
        EXPECT_TRUE(race().isReceiveFirstGift);
        // Nothing of the gift yet.
        EXPECT_EQ(store.GetInt("Diamond", 0), 0);
        EXPECT_EQ(g().buffs->goldMulti, 1);
        EXPECT_FLOAT_EQ(store.GetFloat("AutorunAdsTime", 0), 0);

        // Two separate payments: ReceiveReward pays the level's gold and experience, and the way
        // back to the room pays the first-clear gift. A hurdle run gives 100 diamonds, a long run
        // doubles gold and experience, and a timed run gives 180 seconds of autorun.
        race().ReceiveReward();
        race().CombackToRoom();
        EXPECT_EQ(store.GetInt("Diamond", 0), c.kind == RunningType::Hurdle ? 100 : 0);
        EXPECT_EQ(g().buffs->goldMulti, c.kind == RunningType::LongRun ? 2 : 1);
        EXPECT_EQ(g().buffs->expMulti, c.kind == RunningType::LongRun ? 2 : 1);
        EXPECT_FLOAT_EQ(store.GetFloat("AutorunAdsTime", 0), c.kind == RunningType::TimerRun ? 180 : 0);
        EXPECT_EQ(g().tuto->finished, 0) << "only rival stage 0 ends the tutorial";
        // The fallback of -1 tells a pending gift that was written back to 0 from a key that was
        // never saved.
        EXPECT_EQ(store.GetInt("PVE Gift Pending", -1), 0);

        // Index 1 lies below the saved 3, so this win is a repeat: no gift, and both stage
        // counters and the diamonds stay where they are.
        g().Win(level, 1);
        EXPECT_FALSE(race().isReceiveFirstGift);
        race().CombackToRoom();
        EXPECT_EQ(store.GetInt(c.key, 0), 3);
        EXPECT_EQ(store.GetInt("PVE Stage", 0), 8);
        EXPECT_EQ(store.GetInt("Diamond", 0), c.kind == RunningType::Hurdle ? 100 : 0);
    }
}

TEST_F(PVEGameSceneControlTest, TheFirstWinOfRivalStageZeroMarksTheTutorialAndItsGiftEndsIt) {
    g().Win(g().Level(RunningType::RivalRun, 40), 0);
    // Winning and ending the tutorial are two steps: the win saves this mark at once, while
    // FinishTutorial is called with the gift on the way back to the room.
    EXPECT_EQ(store.GetInt("PVE Tutorial Done", 0), 2);
    EXPECT_EQ(g().tuto->finished, 0);
    race().CombackToRoom();
    EXPECT_EQ(g().tuto->finished, 1);
}

TEST_F(PVEGameSceneControlTest, TheFirstWinOfRivalStageFourMovesTheRoomToLapRowFive) {
    store.SetInt("PVE Rival Stage", 4);
    Restart();
    g().Win(g().Level(RunningType::RivalRun, 40), 4);
    race().CombackToRoom();
    EXPECT_EQ(store.GetInt("PVE Rival Stage", 0), 5);
    // 4 m/s over four frames is one second, hence 4.0 m on the room's meter.
    g().feed->speed = 4;
    g().Frames(4);
    EXPECT_EQ(g().gm->meterText->text, "4.0 m / 95 m");
}

TEST_F(PVEGameSceneControlTest, AHurdleRunPlacesTenHurdlesThatEachRunnerJumpsOnceJustBeforeIt) {
    // A fresh cat kept at its 5 m/s top by taps and a rival steady at 5 m/s: a jump leaves
    // both at 5 m/s, so both reach every hurdle before the race is decided.
    g().rivalStats = {0, 20, 5, 0};
    g().WatchRunnerJumps();
    g().StartAndGo(g().Level(RunningType::Hurdle, 110), 0);
    SceneObject& holder = *race().hurdlePosition.Get();
    ASSERT_EQ(holder.ChildCount(), 10);
    ASSERT_EQ(race().hurdleList.size(), 10u);
    // 0.994 i / 11 of the distance: none near the start or the finish.
    EXPECT_NEAR(holder.Child(0)->WorldRect().x, 360 + 110 * 0.994f / 11 * 160, 0.01f);
    // The hurdles stand 110 x 0.994 / 11 = 9.94 m apart: the first at x 360 + 9.94 x 160 = 1950.4,
    // the tenth at 99.4 m, x 16264. The wider tolerance allows for float rounding at the larger
    // value.
    EXPECT_NEAR(holder.Child(9)->WorldRect().x, 360 + 110 * 0.994f * 10 / 11 * 160, 0.05f);

    std::vector<float> runnerBefore, rivalBefore;  // where each was a frame before its jump
    float runnerLast = 360, rivalLast = 360;
    // The bound on engine time ends the loop if the race is not decided; the jump counts after it
    // then show what was missed.
    while (race().stage() == Stage::Running && g().engine.time().time < 120) {
        g().player->AddSpeed();
        g().Frames(1);
        // A jump list longer than its partner means the jump came in this frame. runnerLast still
        // holds the position of the frame before, so it may be updated only after this check.
        if (g().runnerJumps.size() > runnerBefore.size()) runnerBefore.push_back(runnerLast);
        if (g().rivalJumps.size() > rivalBefore.size()) rivalBefore.push_back(rivalLast);
        runnerLast = g().player->gameObject().WorldRect().x;
        // The rival is tested first because it may be gone after the frame that decides the race.
        if (race().rival) rivalLast = race().rival->gameObject().WorldRect().x;
    }
    ASSERT_EQ(g().runnerJumps.size(), 10u);
    ASSERT_EQ(g().rivalJumps.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const float hurdle = race().hurdleList[i]->WorldRect().x;
        // At the first frame within reach, in world units of 160 pixels.
        EXPECT_LE((hurdle - g().runnerJumps[i]) / 160, 3.5f);
        // Together the two bounds pin the jump to the first frame within 3.5 m. At 1.25 m a frame
        // the cat takes off between 2.25 and 3.5 m before the hurdle; the rival, with a reach of 2
        // m, between 0.75 and 2 m.
        EXPECT_GT((hurdle - runnerBefore[i]) / 160, 3.5f);
        EXPECT_LE((hurdle - g().rivalJumps[i]) / 160, 2.0f);
        EXPECT_GT((hurdle - rivalBefore[i]) / 160, 2.0f);
    }
}

TEST_F(PVEGameSceneControlTest, ALossOffersRetryOnlyInTheTutorialsFirstRivalRace) {
    struct Case {
        RunningType kind;
        int index;
        int tutorial;
        bool onlyRetry;
    };
    // Each case after the first changes one condition: tutorial step 4 still counts as unfinished
    // and 5 does not, a later stage index gets the normal buttons, and so does another kind of
    // race at index 0.
    for (const Case& c : {Case{RunningType::RivalRun, 0, 0, true}, Case{RunningType::RivalRun, 0, 4, true},
                          Case{RunningType::RivalRun, 0, 5, false}, Case{RunningType::RivalRun, 1, 0, false},
                          Case{RunningType::Hurdle, 0, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.index) + " at tutorial " + std::to_string(c.tutorial));
        store.SetInt("TutorialAtStart", c.tutorial);
        Restart();
        g().StartAndGo(g().Level(c.kind, 60), c.index);
        race().EndGameTimeOut();  // give up
        g().Frames(1);
        EXPECT_TRUE(race().lose->ActiveSelf());
        EXPECT_EQ(race().onlyRetry->ActiveSelf(), c.onlyRetry);
        EXPECT_EQ(race().normalRetry->ActiveSelf(), !c.onlyRetry);
    }
}

TEST_F(PVEGameSceneControlTest, TheFivefoldClaimPaysFiveTimesThenTheBoostsAndALateAdCallbackDoesNothing) {
    store.SetInt("TutorialAtStart", 5);  // interstitial occasions count
    Restart();
    // CallShowRewardAds names the reward and ReceiveRewardFromAds grants it, so the two go
    // together in this order.
    g().ads->CallShowRewardAds(1);  // double gold
    g().ads->ReceiveRewardFromAds();
    ASSERT_EQ(g().buffs->goldMulti, 2);
    analytics.TakeEvents();
    g().Win(g().Level(RunningType::TimerRun, 40, 30, 30, 12), 0);
    // Leaving without a claim still pays the first-clear gift. The next win of the same stage is
    // then a repeat, and the amounts read below change through the claim alone.
    race().CombackToRoom();  // the first clear is paid and done with
    g().Win(g().Level(RunningType::TimerRun, 40, 30, 30, 12), 0);
    // The ad button comes up some time after the win; 21 frames are 5.25 seconds.
    g().Frames(21);
    EXPECT_TRUE(race().adsButton->ActiveSelf());
    const int gold = store.GetInt("GoldCoin", 0), exp = store.GetInt("Experience", 0);

    g().ads->CallShowRewardAds(4);
    g().ads->ReceiveRewardFromAds();
    // 30 gold x 5 for the ad x 2 for the running boost is 300. Experience has no boost here, so it
    // is 12 x 5 = 60.
    EXPECT_EQ(store.GetInt("GoldCoin", 0), gold + 300);
    EXPECT_EQ(store.GetInt("Experience", 0), exp + 60);
    EXPECT_EQ(race().stage(), Stage::Idle);
    EXPECT_FALSE(g().track->ActiveSelf());
    EXPECT_EQ(g().gm->modeGame, ModeGame::RunningMachine);
    EXPECT_TRUE(Has(analytics.TakeEvents(), "Reward_X5_PVE"));

    // The network reports the same ad again once the player is back in the room.
    g().Frames(8);
    ASSERT_TRUE(g().tapScreen->ActiveSelf());
    // Taken after the way back, which may show an interstitial of its own, so the comparison below
    // sees just what the repeated callback does.
    const int interstitialsBefore = g().mediation->interstitials;
    g().ads->CallShowRewardAds(4);
    g().ads->ReceiveRewardFromAds();
    g().Frames(1);
    EXPECT_EQ(store.GetInt("GoldCoin", 0), gold + 300);
    EXPECT_EQ(g().mediation->interstitials, interstitialsBefore);
    EXPECT_TRUE(g().tapScreen->ActiveSelf()) << "no second walk-in";
    EXPECT_TRUE(g().room->ActiveSelf());
}

TEST_F(PVEGameSceneControlTest, OneWinPaysOneClaimWhicheverComesFirstAndRetryDropsIt) {
    const auto level = g().Level(RunningType::TimerRun, 40, 30, 30, 12);
    g().Win(level, 0);
    const int gold = store.GetInt("GoldCoin", 0);
    // The first claim takes the reward and the two after it find nothing left, so the total is 30
    // and not 30 + 150 + 30.
    race().ReceiveReward();
    race().ReceiveRewardAfterAds();
    race().ReceiveReward();
    EXPECT_EQ(store.GetInt("GoldCoin", 0), gold + 30);

    g().feed->speed = 0;
    race().Retry();
    g().Frames(8);
    race().ReadyGoClick();
    g().RunUntilDecided(200);
    // Retry gives up the unclaimed win. The ad claim after it comes too late, so the gold is still
    // that of the first race.
    race().Retry();  // a won race left without claiming
    race().ReceiveRewardAfterAds();
    EXPECT_EQ(store.GetInt("GoldCoin", 0), gold + 30);
}

TEST_F(PVEGameSceneControlTest, BeforeTheGoTapsAndTheJumpKeyMoveTheCatNotAMeter) {
    g().StartStage(g().Level(RunningType::RivalRun, 60), 1);
    EXPECT_FALSE(race().gameStartButton->ActiveSelf()) << "hidden by the walk-in";
    g().Frames(8);
    EXPECT_TRUE(race().gameStartButton->ActiveSelf());
    EXPECT_FALSE(g().tapScreen->ActiveSelf()) << "the tap area waits for the go";
    // Press reports whether the button took the press, and one that is hidden does not.
    EXPECT_FALSE(g().engine.Press(*g().tapScreen->GetComponent<Button>()));

    // A held jump key would set 5 m/s every frame; it waits for the go too.
    g().engine.input().SetKey(Key::Space, true);
    g().Frames(4);
    EXPECT_FLOAT_EQ(g().player->currentSpeed, 0);
    // Autorun taps still reach the runner.
    for (int i = 0; i < 12; ++i) {
        g().player->AddSpeed();
        g().Frames(1);
    }
    // Let go before the start, so the speed checked after the go can't come from the key.
    g().engine.input().SetKey(Key::Space, false);
    EXPECT_GT(g().player->currentSpeed, 0);
    // The taps gave the cat speed, yet neither the race meter nor its place on the track moved:
    // before the go it runs on the spot.
    EXPECT_FLOAT_EQ(race().currentMeter, 0);
    EXPECT_FLOAT_EQ(g().RunnerMeters(), 0);

    race().ReadyGoClick();
    // The go clears the speed and the tap count, so tapping during the ready sign gives no head
    // start.
    EXPECT_FLOAT_EQ(g().player->currentSpeed, 0);
    EXPECT_FLOAT_EQ(g().player->countSet, 0);
    EXPECT_TRUE(g().tapScreen->ActiveSelf());
    EXPECT_TRUE(g().engine.Press(*g().tapScreen->GetComponent<Button>()));
    g().Frames(8);
    EXPECT_GT(race().currentMeter, 0);
    EXPECT_NEAR(g().RunnerMeters(), race().currentMeter, 1e-4) << "the cat stands at its race meters";
}

TEST_F(PVEGameSceneControlTest, AStartPressCountsOnlyAtTheReadySign) {
    g().StartStage(g().Level(RunningType::RivalRun, 400), 1);
    g().Frames(8);
    race().ReadyGoClick();
    // The first press has already left the ready sign, so this one must not start a second rival
    // or reset the race.
    race().ReadyGoClick();  // the same frame
    g().feed->speed = 8;
    g().Frames(8);
    const float meters = race().currentMeter, rival = race().rival->runningCount;
    ASSERT_GT(meters, 0);
    race().ReadyGoClick();
    EXPECT_FLOAT_EQ(race().currentMeter, meters);
    EXPECT_FLOAT_EQ(race().rival->runningCount, rival);
    g().Frames(1);
    // One frame adds 8 x 0.25 = 2 m for the player and 2.5 m for the rival. A rival started twice
    // would add more, and a restarted race would have fallen back to zero.
    EXPECT_FLOAT_EQ(race().currentMeter, meters + 2);
    EXPECT_FLOAT_EQ(race().rival->runningCount, rival + 2.5f) << "one rival run, not restarted";

    race().EndGameTimeOut();
    // After a loss the button can't reopen the race either; that takes Retry.
    race().ReadyGoClick();
    EXPECT_EQ(race().stage(), Stage::Lost);
}

TEST_F(PVEGameSceneControlTest, BackInTheRoomTheCatStandsOnItsTreadmillAndTheZoomFollowsItsSpeed) {
    store.SetFloat("MaxSpeed", 14);  // fast enough for the view to widen
    Restart();
    g().Win(g().Level(RunningType::RivalRun, 40), 1);
    g().Frames(2);
    EXPECT_GT(g().RunnerMeters(), 39);
    // During a race the zoom is switched off through isDone. Back in the room it has to be false
    // again, or the view would no longer widen with the cat's speed.
    EXPECT_TRUE(g().zoom->isDone);
    race().ReceiveReward();
    race().CombackToRoom();
    g().Frames(8);
    EXPECT_FLOAT_EQ(race().currentMeter, 0);
    EXPECT_FLOAT_EQ(g().player->gameObject().WorldRect().x, 360);
    EXPECT_FALSE(g().zoom->isDone);
    EXPECT_TRUE(g().tapScreen->ActiveSelf());
    const Camera* cam = g().engine.Find<Camera>();
    const float size = cam->orthographicSize;
    for (int i = 0; i < 60; ++i) {
        // One tap a frame for 15 seconds brings the cat above 12 m/s, where the view has widened
        // clearly. Its x stays at 360 throughout, because on the treadmill speed does not move it.
        g().engine.Press(*g().tapScreen->GetComponent<Button>());
        g().Frames(1);
    }
    EXPECT_GT(g().player->currentSpeed, 12);
    EXPECT_GT(cam->orthographicSize, size + 1);
    EXPECT_FLOAT_EQ(g().player->gameObject().WorldRect().x, 360);
}

TEST_F(PVEGameSceneControlTest, AGiftWonBeforeARestartIsPaidAtTheNextStartOnce) {
    struct Case {
        RunningType kind;
        int diamonds;
        float autorun;
    };
    for (const Case& c : {Case{RunningType::Hurdle, 100, 0}, Case{RunningType::TimerRun, 0, 180}}) {
        SCOPED_TRACE(std::string(RunningTypeName(c.kind)));
        // Both cases share one store, so balances and stage counters go back to zero; otherwise
        // the win below might not be a first clear and would carry no gift.
        store.SetInt("Diamond", 0);
        store.SetFloat("AutorunAdsTime", 0);
        store.SetInt("PVE Hurdle Stage", 0);
        store.SetInt("PVE Time Stage", 0);
        Restart();
        g().Win(g().Level(c.kind, 40, 30), 0);
        Restart();  // closed before going back
        EXPECT_EQ(store.GetInt("Diamond", 0), c.diamonds);
        // The tolerance of one second leaves room for autorun time that is used up in the frame
        // Restart runs.
        EXPECT_NEAR(store.GetFloat("AutorunAdsTime", 0), c.autorun, 1);
        // A second restart finds the gift no longer pending, so the diamonds stay the same instead
        // of doubling.
        Restart();
        EXPECT_EQ(store.GetInt("Diamond", 0), c.diamonds) << "paid once";
    }
}

TEST_F(PVEGameSceneControlTest, InterstitialsComeOnTheWayBackAndOnRetryOnlyAfterTheTutorial) {
    for (const int tutorial : {0, 5}) {
        SCOPED_TRACE(tutorial);
        store.SetInt("TutorialAtStart", tutorial);
        Restart();
        // Made after Restart because its rival template points at the current game.
        const auto level = g().Level(RunningType::RivalRun, 40);
        g().StartAndGo(level, 1);
        // Giving up counts as a loss, and a loss asks for the consent check just as the later win
        // does, which brings the count to 2 at either tutorial step.
        race().EndGameTimeOut();
        EXPECT_EQ(g().mediation->consentChecks, 1);
        race().Retry();
        g().Frames(8);
        race().ReadyGoClick();
        g().RunUntilDecided(200);
        EXPECT_EQ(g().mediation->consentChecks, 2);
        race().CombackToRoom();
        // After the tutorial Retry brings one interstitial and the way back another. At step 0
        // both occasions pass without one.
        EXPECT_EQ(g().mediation->interstitials, tutorial > 4 ? 2 : 0);
    }
}

}  // namespace
}  // namespace zt::test
