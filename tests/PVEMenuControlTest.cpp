// The challenge window as a player opens it from the window bar, in both layouts, over a
// small set of stages: which card is next, cleared or locked, where each page scrolls, the
// kind locks and "new" markers, refused starts and the tutorial pointers.
#include <string>
#include <vector>

#include "challenges/ChallengeStageList.hpp"
#include "challenges/PVEGameSceneControl.hpp"
#include "challenges/PVEMenuControl.hpp"
#include "challenges/PVETutoPointControl.hpp"
#include "content/WindowBar.hpp"
#include "core/AutorunControl.hpp"
#include "platform/analytics/FakeAnalytics.hpp"
#include "retention/RemoteConfig.hpp"
#include "tests/support/RoomFixture.hpp"

namespace zt::test {
namespace {

// Time, length and icon are the same for any stage; the name and the two rewards are what let a
// test tell one card from another.
TimeRunningLevel Stage(RunningType kind, const std::string& name, int gold, int exp) {
    TimeRunningLevel s;
    s.runningType = kind;
    s.nameRace = name;
    s.time = 30;
    s.meter = 100;
    s.goldReward = gold;
    s.expReward = exp;
    s.avatar = "icons/trophy";
    return s;
}

// Six stages of each kind: more than a page shows at once, so scrolling matters.
ChallengeStages SixOfEach() {
    ChallengeStages st;
    const char* names[4] = {"Clock", "Sprint", "Long", "Hurdles"};
    // The order must follow the RunningType values, because `k` is cast to that type below. The
    // same number serves as tab, page and save-key index: 0 timed, 1 rival, 2 long, 3 hurdle.
    std::vector<TimeRunningLevel>* lists[4] = {&st.timeLevels, &st.rivalLevels, &st.durableLevels, &st.hurdleLevels};
    // Rewards grow with the index, so a card filled from the wrong stage shows: stage 3 pays 100 +
    // 30 = 130 gold and 50 + 15 = 65 experience.
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 6; ++i)
            lists[k]->push_back(Stage(static_cast<RunningType>(k), std::string(names[k]) + " " + std::to_string(i),
                                      100 + 10 * i, 50 + 5 * i));
    // 61 gold and 41 experience lie below the rewards of the numbered stages (100 and 50 upwards),
    // so a card showing them can only come from the swapped-in stage.
    st.rivalLevelAlter = Stage(RunningType::RivalRun, "Sprint Other", 61, 41);
    return st;
}

// The tutorial as the window sees it: only its panel.
class PanelOnlyTutorial : public TutorialGuide {
    ZT_COMPONENT(PanelOnlyTutorial)
public:
    void FinishTutorial() override {}
};

// Make builds the scene and must run before Open, which uses the `rc` and `bar` it fills in.
// Progress and level are read from the store, so a test writes them before opening the window or
// before the tab change that should notice them.
class PVEMenuTest : public RoomFixture {
protected:
    FakeAnalytics analytics;
    RemoteConfig* rc = nullptr;
    CanvasComponentList* hub = nullptr;
    PVEGameSceneControl* race = nullptr;
    WindowBarParts bar;

    void SetUp() override {
        RoomFixture::SetUp();
        // Registered here, ahead of Make, so the fake is in place before the room's components
        // start.
        engine.Provide<AnalyticsService>(&analytics);
    }

    // `row`: the unlock levels in force (displayed levels, as the remote's row gives them).
    void Make(UnlockFeature row = {1, 1, 1, 1, 1, 1}) {
        // The callback uses `canvas` and `gm`, which the fixture sets up itself, so the hub and
        // the bar are added to a room that already has them.
        BuildRoom([&] {
            hub = canvas->AddComponent<CanvasComponentList>();
            hub->canvas = canvas;
            rc = engine.CreateRoot("Remote")->AddComponent<RemoteConfig>();
            // As the tests below use the row, its fourth, fifth and sixth values belong to the
            // timed, long and hurdle kinds: {1, 1, 1, 1, 5, 1} locks long runs until level 5.
            rc->unlockFeaturesConditions = {row};
            hub->remote = rc;
            bar = BuildWindowBar(canvas, ShippedLayouts());
            engine.CreateRoot("Stages")->AddComponent<ChallengeStageList>()->stages = SixOfEach();
            // The hub's two scenes and two interface roots, the race waiting in its scene.
            hub->roomSceneUI = canvas->AddChild("RoomUI");
            hub->timeRunningUI = canvas->AddChild("RaceUI");
            // Hidden at first, as the race scene is below, so that a start can be seen to swap the
            // two sides and a refusal to leave them alone.
            hub->timeRunningUI->SetActive(false);
            hub->theRoomScene = engine.FindPath("Room");
            SceneObject* raceScene = engine.CreateRoot("RaceScene");
            hub->timerRunScene = raceScene;
            race = raceScene->AddChild("Race")->AddComponent<PVEGameSceneControl>();
            hub->PVE = race;
            // Switched off after the race component is added: the race prepares itself when a
            // start activates its scene, and the start test checks for that.
            raceScene->SetActive(false);
            auto* tuto = canvas->AddChild("Tutorial")->AddComponent<PanelOnlyTutorial>();
            tuto->panelTuto = tuto->gameObject().AddChild("Panel");
            hub->tuto = tuto;
            gm->autorun = canvas->AddChild("Autorun")->AddComponent<AutorunControl>();
        });
        Frames(1);
    }
    // The stored level is one below the displayed one: 3 in the store is level 4 to the player, so
    // a kind that opens at level 5 needs a 4 here.
    void AtStoredLevel(int stored) { store.SetInt("Level", stored); }

    SceneObject* window = nullptr;
    PVEMenuControl* Open(bool tabbed) {
        // The layout has to be chosen before ChangeWindow, since the window's pages are built in
        // the frames that follow it.
        rc->pve_type_UI = tabbed ? 1 : 0;
        bar.control->ChangeWindow(ButtonWindowSetControl::kChallenge);
        // Refreshed by each Open, so cards and buttons taken from an earlier window must be looked
        // up again. With no window the result is null, which the tests assert against before going
        // on.
        window = bar.control->curentWindow.Get();
        Frames(2);  // the pages are built, and after a frame the first view opens
        return window ? window->GetComponent<PVEMenuControl>() : nullptr;
    }
    // The child at `i` is the card of stage `i`. Within a card, child 0 is the name with its icon,
    // 1 holds gold, experience and the play button, 2 is the lock overlay, 3 the cleared mark, and
    // 4 the kind group: four decorations indexed by kind, then a locked mark. The tests reach
    // these parts by position, so reordering the card breaks them.
    static SceneObject* Card(PVEMenuControl* m, int kind, int i) { return m->contents[static_cast<size_t>(kind)]->Child(i); }
    static std::string TextOf(SceneObject* o) { return o->GetComponent<Text>()->text; }
    // The scroll view sits on the parent of the card list, not on the list itself.
    static ScrollView* ViewOf(PVEMenuControl* m, int kind) {
        return m->contents[static_cast<size_t>(kind)]->Parent()->GetComponent<ScrollView>();
    }
    // Takes a position, not a kind: rival comes first and timed second, so ChooserButton(1) leads
    // to tab 0. Long and hurdle have the same number both ways.
    SceneObject* ChooserButton(int position) { return window->Find("ChoosePanel")->Child(0)->Child(0)->Child(position); }
};

// Expected visibility of a card's children 2, 3 and 4, and of the locked mark inside child 4.
struct CardState {
    bool lock, cleared, kindGroup, lockedMark;
};

TEST_F(PVEMenuTest, CardsShowClearedNextAndLockedWithTheirTextsAndLaps) {
    Make();
    // The saved number counts won stages and so is also the index of the next one: with 2, cards 0
    // and 1 are cleared, 2 is next, and 3 to 5 are locked.
    store.SetInt("PVE Rival Stage", 2);
    PVEMenuControl* m = Open(true);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(LiveChildren(*m->contents[1].Get()), 6);
    // The kind group is hidden on cleared cards and shown on the next and the locked ones; the
    // mark inside it tells those two apart.
    const CardState want[6] = {{false, true, false, false}, {false, true, false, false}, {false, false, true, false},
                               {true, false, true, true},   {true, false, true, true},   {true, false, true, true}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("rival card " + std::to_string(i));
        SceneObject* c = Card(m, 1, i);
        EXPECT_EQ(c->Child(2)->ActiveSelf(), want[i].lock);
        EXPECT_EQ(c->Child(3)->ActiveSelf(), want[i].cleared);
        EXPECT_EQ(c->Child(4)->ActiveSelf(), want[i].kindGroup);
        EXPECT_EQ(c->Child(4)->Child(4)->ActiveSelf(), want[i].lockedMark);
        // ActiveSelf reads the child's own flag, so the decoration can be checked even on cleared
        // cards, where the group around it is hidden.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(c->Child(4)->Child(k)->ActiveSelf(), k == 1) << "decoration " << k;
        EXPECT_EQ(TextOf(c->Child(0)), "Sprint " + std::to_string(i));
        EXPECT_EQ(c->Child(0)->Child(0)->GetComponent<Image>()->art, "icons/trophy");
        EXPECT_EQ(TextOf(c->Child(1)->Child(0)->Child(0)), "+" + std::to_string(100 + 10 * i));
        EXPECT_EQ(TextOf(c->Child(1)->Child(1)->Child(0)), "+" + std::to_string(50 + 5 * i));
    }
    // Each rival card names the room's lap after its win: row i + 1 of the lap table (50,
    // 60, 75 m), the last row once the table runs out.
    EXPECT_EQ(TextOf(Card(m, 1, 0)->Child(4)->Child(1)->Child(0)), "60m");
    EXPECT_EQ(TextOf(Card(m, 1, 1)->Child(4)->Child(1)->Child(0)), "75m");
    // Card 5 asks for row 6 of a table that ends at row 2, so it gets the last row instead of
    // reading past the end.
    EXPECT_EQ(TextOf(Card(m, 1, 5)->Child(4)->Child(1)->Child(0)), "75m");
    // The window remembers the next card of each kind; this is the card its page scrolls to when
    // it opens.
    EXPECT_EQ(m->tabsCurentStage[1].Get(), Card(m, 1, 2));
    // The other kinds show their own decoration.
    EXPECT_TRUE(Card(m, 3, 0)->Child(4)->Child(3)->ActiveSelf());
    EXPECT_FALSE(Card(m, 3, 0)->Child(4)->Child(1)->ActiveSelf());
}

TEST_F(PVEMenuTest, AFreshInstallOpensOnRivalStageZeroAsNextScrolledToTheTop) {
    // Nothing is saved, so the missing stage count must act as 0: card 0 is next and the others
    // are locked.
    Make();
    PVEMenuControl* m = Open(true);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetCurrentTab(), 1);
    EXPECT_TRUE(m->tabs[1]->ActiveSelf());
    for (int k : {0, 2, 3}) EXPECT_FALSE(m->tabs[static_cast<size_t>(k)]->ActiveSelf()) << k;
    SceneObject* first = Card(m, 1, 0);
    EXPECT_EQ(m->tabsCurentStage[1].Get(), first);
    EXPECT_FALSE(first->Child(2)->ActiveSelf());
    EXPECT_FALSE(first->Child(3)->ActiveSelf());
    for (int i = 1; i < 6; ++i) EXPECT_TRUE(Card(m, 1, i)->Child(2)->ActiveSelf()) << i;
    // `scrollRect` is the view of the page on show, here the rival one.
    EXPECT_EQ(m->scrollRect.Get(), ViewOf(m, 1));
    EXPECT_EQ(ViewOf(m, 1)->scroll, 0.0f);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(first->rect.y, 0.0f);
    EXPECT_EQ(m->tabsText[1]->color, m->onColor);
    EXPECT_EQ(m->tabsText[0]->color, m->offColor);
}

TEST_F(PVEMenuTest, AllClearedScrollsToTheLastCardAndTheArrowsStepACard) {
    Make();
    // Six wins out of six stages make the next index 6, which has no card, so the window must hold
    // it at the last card, index 5.
    store.SetInt("PVE Rival Stage", 6);
    PVEMenuControl* m = Open(true);
    ASSERT_NE(m, nullptr);
    SceneObject* last = Card(m, 1, 5);
    EXPECT_EQ(m->tabsCurentStage[1].Get(), last);
    ScrollView* view = ViewOf(m, 1);
    const float pitch = last->rect.h + m->cardGap;
    // Five card-and-gap steps, then the last card without a gap after it.
    const float bottom = 5 * pitch + last->rect.h;  // the list's height
    EXPECT_FLOAT_EQ(view->scroll, bottom - view->gameObject().rect.h);  // as far as it goes
    EXPECT_TRUE(last->ActiveSelf());
    EXPECT_FALSE(Card(m, 1, 0)->ActiveSelf());  // scrolled out of view
    // Cards out of view wait inside the view, so nothing is drawn past the window's edge.
    EXPECT_EQ(Card(m, 1, 0)->rect.y, view->scroll);

    const float before = view->scroll;
    // One arrow press moves by a card and its gap, so a card that was aligned with the view's edge
    // stays aligned.
    m->ScrollUp();
    EXPECT_FLOAT_EQ(view->scroll, before - pitch);
    m->ScrollDown();
    // The first press undoes the ScrollUp and the second tries to go past the end.
    m->ScrollDown();
    EXPECT_FLOAT_EQ(view->scroll, before);  // held at the end
    // Five steps separate the first card from the last, so eight also cover the presses that must
    // be held at zero.
    for (int i = 0; i < 8; ++i) m->ScrollUp();
    EXPECT_EQ(view->scroll, 0.0f);
    Frames(1);
    EXPECT_TRUE(Card(m, 1, 0)->ActiveSelf());
    EXPECT_FALSE(last->ActiveSelf());
}

TEST_F(PVEMenuTest, ChooserButtonLocksByLevelAndShowsItsNewMarkerUntilItsPageOpens) {
    Make({1, 1, 1, 1, 5, 1});  // long runs open at level 5
    AtStoredLevel(3);          // shown as level 4
    Open(false);
    SceneObject* longRun = ChooserButton(2);
    EXPECT_TRUE(window->Find("ChoosePanel")->ActiveSelf());
    EXPECT_FALSE(longRun->GetComponent<Button>()->interactable);
    EXPECT_TRUE(longRun->Child(2)->ActiveSelf());
    EXPECT_EQ(TextOf(longRun->Child(2)->Child(0)->Child(0)), "Level 5");
    // The page has never been opened, yet the marker stays hidden: while the kind is locked, the
    // lock is shown in its place.
    EXPECT_FALSE(longRun->Child(3)->ActiveSelf());
    // Press reports whether the button took the press; one that is not interactable refuses it.
    EXPECT_FALSE(engine.Press(*longRun->GetComponent<Button>()));

    // Stored 4 is displayed as 5, exactly the unlock level, so the limit itself counts as open.
    // The window is opened again and the button looked up in it.
    AtStoredLevel(4);
    PVEMenuControl* m = Open(false);
    longRun = ChooserButton(2);
    EXPECT_TRUE(longRun->GetComponent<Button>()->interactable);
    EXPECT_FALSE(longRun->Child(2)->ActiveSelf());
    EXPECT_TRUE(longRun->Child(3)->ActiveSelf());
    ASSERT_TRUE(engine.Press(*longRun->GetComponent<Button>()));
    EXPECT_EQ(m->GetCurrentTab(), 2);
    EXPECT_FALSE(window->Find("ChoosePanel")->ActiveSelf());
    // The saved flag is what retires the marker. Reading with a default of 0 makes a key that was
    // never written fail the check.
    EXPECT_EQ(store.GetInt("FirstOpenTabPVE_2", 0), 1);
    // Going back hides the page and refreshes the chooser, so the marker is gone without reopening
    // the window.
    m->BackToChoosing();
    EXPECT_TRUE(window->Find("ChoosePanel")->ActiveSelf());
    EXPECT_FALSE(m->tabs[2]->ActiveSelf());
    EXPECT_FALSE(longRun->Child(3)->ActiveSelf());
    // Buttons in the chooser's order: rival, timed, long, hurdle.
    EXPECT_TRUE(engine.Press(*ChooserButton(1)->GetComponent<Button>()));
    EXPECT_EQ(m->GetCurrentTab(), 0);
}

TEST_F(PVEMenuTest, ALockedTabShowsItsLevelAndStaysUnopenedSoItsMarkerShowsOnceItOpens) {
    Make({1, 1, 1, 3, 1, 1});  // timed runs open at level 3
    PVEMenuControl* m = Open(true);
    ASSERT_NE(m, nullptr);
    // In the tabbed layout the marker is the first child of the tab's label.
    SceneObject* timedMarker = m->tabsText[0]->gameObject().Child(0);
    EXPECT_FALSE(timedMarker->ActiveSelf());
    EXPECT_TRUE(m->tabsText[2]->gameObject().Child(0)->ActiveSelf());  // long runs: open, never opened
    EXPECT_FALSE(m->lockPanel->ActiveSelf());

    // A locked tab can still be selected; what stops play is the overlay here and the refusal in
    // StartChallenge.
    m->ChangeTab(0);
    EXPECT_TRUE(m->tabs[0]->ActiveSelf());  // the page stays shown under the overlay
    EXPECT_TRUE(m->lockPanel->ActiveSelf());
    EXPECT_EQ(TextOf(m->lockPanel->Child(0)->Child(0)), "Level 3");
    // The default of -1 tells a key that was never written from one saved as 0: looking at a
    // locked page must not use up its "new" marker.
    EXPECT_EQ(store.GetInt("FirstOpenTabPVE_0", -1), -1);

    // Stored 2 is level 3, the unlock level. The window stays open: ChangeTab looks at the level
    // again, which is why moving to another tab is enough to reveal the marker.
    AtStoredLevel(2);
    m->ChangeTab(1);
    EXPECT_FALSE(m->lockPanel->ActiveSelf());
    EXPECT_TRUE(timedMarker->ActiveSelf());
    m->ChangeTab(0);
    EXPECT_FALSE(m->lockPanel->ActiveSelf());
    EXPECT_FALSE(timedMarker->ActiveSelf());
    EXPECT_EQ(store.GetInt("FirstOpenTabPVE_0", 0), 1);
}

TEST_F(PVEMenuTest, TheRemoteStartingCatOneSwapsInTheOtherFirstRivalStage) {
    Make();
    // Set before Open, because the window picks its first rival stage while it is being built.
    rc->firstPlayerIndex = 1;
    PVEMenuControl* m = Open(true);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->rivalLevels[0].nameRace, "Sprint Other");
    EXPECT_EQ(TextOf(Card(m, 1, 0)->Child(0)), "Sprint Other");
    EXPECT_EQ(TextOf(Card(m, 1, 0)->Child(1)->Child(0)->Child(0)), "+61");
    EXPECT_EQ(TextOf(Card(m, 1, 1)->Child(0)), "Sprint 1");
    // Only the window's own list changes.
    EXPECT_EQ(engine.Find<ChallengeStageList>()->stages.rivalLevels[0].nameRace, "Sprint 0");

    // Opened again with index 0, the window shows the usual stage, so the swap does not carry over
    // from one opening to the next.
    rc->firstPlayerIndex = 0;
    m = Open(true);
    EXPECT_EQ(TextOf(Card(m, 1, 0)->Child(0)), "Sprint 0");
}

TEST_F(PVEMenuTest, AStartBeyondTheNextStageOrOfALockedKindIsRefused) {
    Make({1, 1, 1, 1, 1, 4});  // hurdles open at level 4
    // One timed stage is won, so timed stage 1 is next. The other kinds have nothing saved and
    // start at 0.
    store.SetInt("PVE Time Stage", 1);
    PVEMenuControl* m = Open(true);
    ASSERT_NE(m, nullptr);
    struct Case {
        int index, kind;
        const char* log;
    };
    // The first two cases ask for the stage right after the next one. The third asks for the next
    // hurdle stage, in order, so that the level alone (1 against 4) can refuse it.
    for (Case c : {Case{2, 0, "challenge stage 2 of kind 0 refused: the next stage is 1"},
                   Case{1, 1, "challenge stage 1 of kind 1 refused: the next stage is 0"},
                   Case{0, 3, "challenge stage 0 of kind 3 refused: the kind opens at level 4"}}) {
        // Cleared for each case, so a matching line can only come from this start.
        logLines.clear();
        m->StartChallenge(c.index, c.kind);
        Frames(1);
        EXPECT_TRUE(Logged(c.log)) << c.log;
        // A refusal changes nothing: the window stays open, the mode stays RunningMachine, no
        // event is sent, and neither scene is swapped.
        EXPECT_EQ(bar.control->OpenWindowIndex(), ButtonWindowSetControl::kChallenge);
        EXPECT_EQ(gm->modeGame, ModeGame::RunningMachine);
        EXPECT_TRUE(analytics.TakeEvents().empty());
        EXPECT_FALSE(hub->timerRunScene->ActiveSelf());
        EXPECT_TRUE(hub->roomSceneUI->ActiveSelf());
    }
    // A locked card's overlay takes the press meant for its play button.
    m->ChangeTab(0);
    Frames(1);
    SceneObject* locked = Card(m, 0, 3);
    SceneObject* play = locked->Child(1)->Child(2);
    const RectF r = play->WorldRect();
    // Sent as pointer input at the button's centre, so whatever lies on top there takes the press;
    // starting from the button itself would not show that the overlay covers it.
    engine.input().PointerDown({r.x + r.w / 2, r.y + r.h / 2});
    engine.input().PointerUp({r.x + r.w / 2, r.y + r.h / 2});
    logLines.clear();
    Frames(1);
    // Not even the refusal is logged, so the press never got as far as StartChallenge.
    EXPECT_FALSE(Logged("challenge stage 3 of kind 0 refused: the next stage is 1"));
    EXPECT_EQ(bar.control->OpenWindowIndex(), ButtonWindowSetControl::kChallenge);
}

// `cleared` is the saved number of won stages. `index` must not be above it, or the start would be
// refused.
struct StartCase {
    int kind, index, cleared;
    const char* event;
    ModeGame mode;
};

class PVEMenuStartTest : public PVEMenuTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(PVEMenuStartTest, PlayingACardSwapsTheRoomForTheRaceOfThatStage) {
    const StartCase c = GetParam();
    Make();
    // Turned on first, so that finding it off at the end proves the start stopped it.
    gm->AutoRunTurnOn(true);
    ASSERT_TRUE(gm->autorun->autorunToggle);
    store.SetInt(PVEMenuControl::StageKey(c.kind).name, c.cleared);
    PVEMenuControl* m = Open(true);
    ASSERT_NE(m, nullptr);
    // Drops whatever was recorded before the press, so the comparison below sees the start's event
    // alone.
    analytics.TakeEvents();
    m->ChangeTab(c.kind);
    Frames(1);
    // The player's press on the card's play button.
    SceneObject* play = Card(m, c.kind, c.index)->Child(1)->Child(2);
    // The page opens at the next stage, and cards out of view are inactive. With three timed
    // stages won, card 0 may have to be brought back before it can be pressed; the loop ends after
    // six steps at most.
    for (int i = 0; i < 6 && !play->ActiveInHierarchy(); ++i) m->ScrollUp();  // a won stage above the next
    ASSERT_TRUE(play->ActiveInHierarchy());
    ASSERT_TRUE(engine.Press(*play->GetComponent<Button>()));
    EXPECT_EQ(analytics.TakeEvents(), std::vector<std::string>{c.event});
    EXPECT_EQ(gm->modeGame, c.mode);
    EXPECT_EQ(race->currentIndexLevel, c.index);
    EXPECT_EQ(race->currentLevel.nameRace, m->LevelsOf(c.kind)->at(static_cast<size_t>(c.index)).nameRace);
    // Long and hurdle runs share the RivalRun mode, so the running type in the copied stage is
    // what still tells them apart.
    EXPECT_EQ(race->currentLevel.runningType, static_cast<RunningType>(c.kind));
    EXPECT_FALSE(hub->roomSceneUI->ActiveSelf());
    EXPECT_TRUE(hub->timeRunningUI->ActiveSelf());
    EXPECT_FALSE(hub->theRoomScene->ActiveSelf());
    EXPECT_TRUE(hub->timerRunScene->ActiveSelf());
    EXPECT_EQ(race->stage(), PVEGameSceneControl::Stage::Ready);  // set itself up as it became active
    EXPECT_FALSE(hub->tuto->panelTuto->ActiveSelf());
    EXPECT_FALSE(gm->autorun->autorunToggle);
    // The closed window is gone from the content area after the next frame, so the count waits for
    // it.
    Frames(1);
    EXPECT_EQ(bar.control->OpenWindowIndex(), -1);
    EXPECT_EQ(LiveChildren(*bar.contentArea), 0);
}

// The next stage or one already won, of each kind; a timed stage runs the clock mode, the
// three others race a rival.
INSTANTIATE_TEST_SUITE_P(Stages, PVEMenuStartTest,
                         ::testing::Values(StartCase{0, 2, 2, "Play_PvE_TimerRun_Level_2", ModeGame::TimerRun},
                                           StartCase{0, 0, 3, "Play_PvE_TimerRun_Level_0", ModeGame::TimerRun},
                                           StartCase{1, 0, 0, "Play_PvE_RivalRun_Level_0", ModeGame::RivalRun},
                                           StartCase{2, 1, 1, "Play_PvE_LongRun_Level_1", ModeGame::RivalRun},
                                           StartCase{3, 0, 0, "Play_PvE_Hurdle_Level_0", ModeGame::RivalRun},
                                           StartCase{3, 4, 5, "Play_PvE_Hurdle_Level_4", ModeGame::RivalRun}),
                         [](const ::testing::TestParamInfo<StartCase>& row) {
                             // Turns "Play_PvE_Hurdle_Level_4" into "Hurdle_Level_4". GoogleTest
                             // needs unique names of letters, digits and underscores, so two rows
                             // with the same event would clash.
                             std::string n = row.param.event;
                             return n.substr(std::string("Play_PvE_").size());
                         });

// The first three fields set up the situation; the last three say which pointer must then be
// visible.
struct PointerCase {
    int tutorialAtStart, pveTutorialDone, tab;
    bool changeMode, changeMode30s, sprint;
};

TEST_F(PVEMenuTest, PointersLeadToTheRivalRaceThenTheTimedRunsAndHideOnceTheTutorialIsOver) {
    Make();
    PVEMenuControl* m = Open(true);
    ASSERT_NE(m, nullptr);
    auto* p = window->GetComponent<PVETutoPointControl>();
    ASSERT_NE(p, nullptr);
    // With "PVE Tutorial Done" at 0 the way leads to the rival tab: tab 0 shows the pointer for
    // changing mode, tab 1 the sprint one. At 2 it leads to the timed tab, so tab 1 shows the 30s
    // pointer and tab 0 the sprint one. "TutorialAtStart" at 5 hides all three, whatever the other
    // value.
    for (PointerCase c : {PointerCase{0, 0, 0, true, false, false}, PointerCase{2, 0, 1, false, false, true},
                          PointerCase{4, 2, 1, false, true, false}, PointerCase{4, 2, 0, false, false, true},
                          PointerCase{5, 0, 1, false, false, false}, PointerCase{5, 2, 0, false, false, false}}) {
        SCOPED_TRACE("TutorialAtStart " + std::to_string(c.tutorialAtStart) + ", PVE Tutorial Done " +
                     std::to_string(c.pveTutorialDone) + ", tab " + std::to_string(c.tab));
        store.SetInt("TutorialAtStart", c.tutorialAtStart);
        store.SetInt("PVE Tutorial Done", c.pveTutorialDone);
        m->ChangeTab(c.tab);
        Frames(1);  // the pointers follow every frame
        EXPECT_EQ(p->changeModePointer->ActiveSelf(), c.changeMode);
        EXPECT_EQ(p->changeModePointer30s->ActiveSelf(), c.changeMode30s);
        EXPECT_EQ(p->sprintPointer->ActiveSelf(), c.sprint);
    }
    // A pointer removed from the scene is skipped, the others still follow.
    store.SetInt("TutorialAtStart", 0);
    store.SetInt("PVE Tutorial Done", 0);
    p->sprintPointer->Destroy();
    Frames(1);
    // Tab 0 in this state calls for the change-mode pointer, so seeing it proves the update still
    // runs with the sprint pointer gone.
    m->ChangeTab(0);
    Frames(1);
    EXPECT_TRUE(p->changeModePointer->ActiveSelf());
    // The handle reads as null once its object is destroyed, which is what lets the control skip
    // it.
    EXPECT_EQ(p->sprintPointer.Get(), nullptr);
}

}  // namespace
}  // namespace zt::test
