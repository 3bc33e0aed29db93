/*
 * Drives the window bar in a built room: which buttons are locked at which level, when notices
 * light up, and how windows replace one another. Make builds the remote settings and the bar
 * together, AtLevel stores a level and runs the bar's check, and the tests then read the outcome
 * from the scene objects. The store, the remote's fields and the notice objects keep their values
 * between checks, so looped cases reset whatever an earlier case may have left behind. A
 * parameterized suite repeats the lock check against a service that never answers.
 */
#include "content/WindowBar.hpp"
#include "core/GameEvents.hpp"
#include "retention/PanelControl.hpp"
#include "retention/RemoteConfig.hpp"
#include "platform/remote_config/RemoteConfigService.hpp"
#include "tests/support/LayoutFixture.hpp"
#include "tests/support/RoomFixture.hpp"

namespace zt::test {
namespace {

// A parameter server that takes every fetch and never answers (a stalled network).
class SilentRemoteService : public RemoteConfigService {
public:
    void SetDefaults(std::map<std::string, int64_t> d) override { defaults = std::move(d); }
    // Drops the callback without calling it, so the caller is left waiting. The count lets a test
    // prove that a fetch was really attempted.
    void Fetch(FetchCallback) override { ++fetches; }
    void Activate(ActivateCallback) override {}
    int64_t GetInt64(const std::string& name) const override {
        auto it = defaults.find(name);
        return it == defaults.end() ? 0 : it->second;
    }
    FetchInfo GetFetchInfo() const override { return {LastFetchStatus::Pending, 0, 0}; }
    std::map<std::string, int64_t> defaults;
    int fetches = 0;
};

// These are rows 0 and 1 of the table Make installs by default. Under kGentle the buttons open at
// displayed levels 2, 3 and 4, and the challenge tab markers are tested at 5, 7 and 9; under kOpen
// all five buttons are open at level 1.
constexpr UnlockFeature kGentle{2, 4, 3, 5, 7, 9};
constexpr UnlockFeature kOpen{1, 1, 0, 1, 1, 1};

class WindowBarTest : public RoomFixture {
protected:
    // Set inside Make, like `bar`; neither can be used before it.
    RemoteConfig* rc = nullptr;
    WindowBarParts bar;

    // The rows go into the remote before the bar is built in the same callback, so the table is in
    // place before the first frame can check a lock.
    void Make(std::vector<UnlockFeature> rows = {kGentle, kOpen}) {
        BuildRoom([&] {
            rc = engine.CreateRoot("Remote")->AddComponent<RemoteConfig>();
            rc->unlockFeaturesConditions = std::move(rows);
            bar = BuildWindowBar(canvas, test::ShippedLayouts());
        });
        Frames(1);
    }
    // The store holds the level counted from 0 while the bar shows it from 1, so displayed level 4
    // is saved as 3. The check runs at once, without a frame.
    void AtLevel(int displayed) {
        store.SetInt("Level", displayed - 1);
        bar.control->CheckUnlock();
    }
    // The tests depend on the order of a button's children: 0 is the open-window highlight, 1 and
    // 2 show while it is unlocked, 3 is the lock with its level text as first child, and 4 is the
    // notice. Reordering the layout breaks the helpers below.
    SceneObject* Btn(int i) const { return &bar.control->buttonSetBtn[static_cast<size_t>(i)]->gameObject(); }
    bool Locked(int i) const { return !bar.control->buttonSetBtn[static_cast<size_t>(i)]->interactable; }
    bool Notice(int i) const { return Btn(i)->Child(4)->ActiveSelf(); }
    std::string LockText(int i) const { return Btn(i)->Child(3)->Child(0)->GetComponent<Text>()->text; }
    int OpenWindows() const { return LiveChildren(*bar.contentArea); }
    // Skips destroyed children, because a replaced window can still be in the list until a later
    // frame. Returns null when nothing is open, so callers that dereference the result must have
    // opened a window first.
    SceneObject* OpenWindow() const {
        for (int i = 0; i < bar.contentArea->ChildCount(); ++i)
            if (!bar.contentArea->Child(i)->IsDestroyed()) return bar.contentArea->Child(i);
        return nullptr;
    }
};

TEST_F(WindowBarTest, ButtonsUnlockAtTheirLevelWithLevelTexts) {
    Make();
    struct Case {
        int displayed;
        bool locked[5];
    };
    // Gentle flow: challenge 3, upgrade 2, collection 4, inventory 2, shop 4.
    for (Case c : {Case{1, {true, true, true, true, true}}, Case{2, {true, false, true, false, true}},
                   Case{3, {false, false, true, false, true}}, Case{4, {false, false, false, false, false}}}) {
        AtLevel(c.displayed);
        EXPECT_EQ(bar.control->level, c.displayed);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE("level " + std::to_string(c.displayed) + " button " + std::to_string(i));
            EXPECT_EQ(Locked(i), c.locked[i]);
            EXPECT_EQ(Btn(i)->Child(1)->ActiveSelf(), !c.locked[i]);
            EXPECT_EQ(Btn(i)->Child(2)->ActiveSelf(), !c.locked[i]);
            EXPECT_EQ(Btn(i)->Child(3)->ActiveSelf(), c.locked[i]);
        }
    }
    // Read after the level 4 case, when the locks are already hidden; the texts still give the
    // required levels.
    EXPECT_EQ(LockText(0), "Level 3");
    EXPECT_EQ(LockText(1), "Level 2");
    EXPECT_EQ(LockText(2), "Level 4");
    // A locked button takes no press.
    AtLevel(1);
    EXPECT_FALSE(engine.Press(*bar.control->buttonSetBtn[1].Get()));
    EXPECT_EQ(OpenWindows(), 0);
}

struct SavedRowCase {
    // An index into the rows Make installs; 5 lies beyond the two that exist.
    int savedRow;  // -1: a fresh save
    bool locked;
    const char* upgradeText;
};

class WindowBarLockTest : public WindowBarTest, public ::testing::WithParamInterface<SavedRowCase> {};

TEST_P(WindowBarLockTest, LocksHoldFromTheFirstFrameWhileNoFetchEverAnswers) {
    const SavedRowCase c = GetParam();
    SilentRemoteService silent;
    // Provided before Make, so that the remote already finds this service during its first frame.
    engine.Provide<RemoteConfigService>(&silent);
    // A fresh save writes nothing at all, so the key is really missing and not stored as -1.
    if (c.savedRow >= 0) store.SetInt("UnlockFeatureFlow", c.savedRow);
    Make();  // builds and runs the first frame
    // Without this the test could pass simply because no fetch was ever started.
    ASSERT_GE(silent.fetches, 1);
    // The first round looks right after the first frame, and each later one a further 60 frames
    // on, so a lock that opened on some timeout within ten seconds would be caught.
    for (int second = 0; second <= 10; ++second) {
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(Locked(i), c.locked) << "button " << i << " after " << second << " s";
            EXPECT_EQ(Btn(i)->Child(3)->ActiveSelf(), c.locked) << i;
        }
        EXPECT_EQ(LockText(1), c.upgradeText);
        Frames(60);
    }
    EXPECT_EQ(rc->completions, 0);
}

// A fresh save takes row 0 (upgrades at 2); a saved row 1 opens everything at level 1; a
// saved row that no longer exists falls back to row 0.
INSTANTIATE_TEST_SUITE_P(SavedRows, WindowBarLockTest,
                         ::testing::Values(SavedRowCase{-1, true, "Level 2"}, SavedRowCase{1, false, "Level 1"},
                                           SavedRowCase{5, true, "Level 2"}),
                         [](const ::testing::TestParamInfo<SavedRowCase>& row) {
                             // Test names may hold only letters, digits and underscores, so -1
                             // needs a word of its own.
                             return row.param.savedRow < 0 ? std::string("FreshSave")
                                                            : "SavedRow" + std::to_string(row.param.savedRow);
                         });

TEST_F(WindowBarTest, UnlockNoticeShowsOncePerButtonName) {
    Make();
    AtLevel(1);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Notice(i)) << i;
    AtLevel(2);
    EXPECT_TRUE(Notice(1));
    EXPECT_TRUE(Notice(3));
    EXPECT_FALSE(Notice(2));
    // The flag's key ends in the button object's name, which is why the rename below brings the
    // notice back.
    EXPECT_EQ(store.GetInt("ButtonUnlockNoticeUpgradeButton", 0), 1);
    // Hidden by hand, as if the player had seen it. The next check finds the stored flag and must
    // leave it off.
    Btn(1)->Child(4)->SetActive(false);
    AtLevel(2);
    EXPECT_FALSE(Notice(1));
    Btn(1)->name = "UpgradeButtonNew";  // a new name is a new notice
    AtLevel(2);
    EXPECT_TRUE(Notice(1));
}

TEST_F(WindowBarTest, AnOpenRowUnlocksEverythingAtLevelOneWithEachNoticeOnce) {
    Make();
    rc->unlockFeatureFlow = 1;  // read at every check, never cached
    AtLevel(1);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(Locked(i)) << i;
        EXPECT_TRUE(Notice(i)) << i;
        Btn(i)->Child(4)->SetActive(false);
    }
    // The challenge button uses the same notice object for tabs that have not been opened, so
    // without these flags its notice would light up again.
    for (int tab : {0, 2, 3}) store.SetInt("FirstOpenTabPVE_" + std::to_string(tab), 1);  // no new tabs
    AtLevel(1);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Notice(i)) << i;
}

TEST_F(WindowBarTest, ChallengeMarkerShowsForUnopenedTabsAndIsNeverHiddenHere) {
    Make();
    // Otherwise the unlock notice would light the same object and hide what the tab rule does.
    store.SetInt("ButtonUnlockNoticeChallengeButton", 1);  // its unlock notice was seen
    struct Case {
        int displayed;
        std::vector<int> openedTabs;
        bool marker;
    };
    // Level 5 makes tab 0 count, level 7 adds another, and by level 9 tab 3 counts too. In the
    // last case tab 1 is still unopened but no marker shows, so that tab does not take part.
    for (const Case& c : {Case{4, {}, false}, Case{5, {0}, false}, Case{5, {}, true}, Case{7, {0}, true},
                          Case{9, {0, 2}, true}, Case{9, {0, 2, 3}, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.displayed));
        for (int tab : {0, 1, 2, 3}) store.SetInt("FirstOpenTabPVE_" + std::to_string(tab), 0);
        for (int tab : c.openedTabs) store.SetInt("FirstOpenTabPVE_" + std::to_string(tab), 1);
        // The check only ever turns the marker on, so each case has to clear what the previous one
        // left.
        Btn(0)->Child(4)->SetActive(false);
        AtLevel(c.displayed);
        EXPECT_EQ(Notice(0), c.marker);
    }
    AtLevel(5);
    store.SetInt("FirstOpenTabPVE_0", 0);
    AtLevel(5);
    ASSERT_TRUE(Notice(0));
    store.SetInt("FirstOpenTabPVE_0", 1);
    AtLevel(5);
    // The tab is now opened, yet the marker stays lit: the check does not take it down.
    EXPECT_TRUE(Notice(0));
}

TEST_F(WindowBarTest, RightBarEntriesFollowLevelAndRewardProgress) {
    Make();
    struct Case {
        int displayed, weekly, timer;
        bool shown[4];
    };
    // By level alone, entry 1 shows from 2, entries 0 and 3 from 4, and entry 2 from 5. Progress
    // of 7 and 10 removes the first two even at level 5, while 6 and 9, one step short, keep them.
    for (Case c : {Case{1, 0, 0, {false, false, false, false}}, Case{2, 0, 0, {false, true, false, false}},
                   Case{4, 0, 0, {true, true, false, true}}, Case{5, 0, 0, {true, true, true, true}},
                   Case{5, 7, 10, {false, false, true, true}}, Case{5, 6, 9, {true, true, true, true}}}) {
        store.SetInt("ReceivedDayWeekly", c.weekly);
        store.SetInt("RewardTimerProgressStep", c.timer);
        AtLevel(c.displayed);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(bar.control->rightBarFeature[static_cast<size_t>(i)]->ActiveSelf(), c.shown[i])
                << "level " << c.displayed << " entry " << i;
    }
}

TEST_F(WindowBarTest, OneWindowAtATimeAndCloseResetsTheBar) {
    Make();
    // Row 1 opens all the buttons at level 1, so the press below is accepted.
    rc->unlockFeatureFlow = 1;
    AtLevel(1);
    EXPECT_EQ(bar.control->OpenWindowIndex(), -1);
    ASSERT_TRUE(engine.Press(*bar.control->buttonSetBtn[1].Get()));
    EXPECT_EQ(bar.control->OpenWindowIndex(), 1);
    EXPECT_EQ(OpenWindow()->name, "UpgradeWindow");
    // While its window is open, a button's own graphic is switched off and its highlight child is
    // on; changing or closing the window must undo both.
    EXPECT_FALSE(bar.control->buttonSet[1]->enabled());
    EXPECT_TRUE(Btn(1)->Child(0)->ActiveSelf());
    EXPECT_FALSE(Notice(1));  // seen once it is pressed

    bar.control->ChangeWindow(2);
    // Counted without running a frame: the old window must be marked destroyed within the same
    // call.
    EXPECT_EQ(OpenWindows(), 1);
    EXPECT_EQ(OpenWindow()->name, "CollectionWindow");
    EXPECT_TRUE(bar.control->buttonSet[1]->enabled());
    EXPECT_FALSE(Btn(1)->Child(0)->ActiveSelf());
    EXPECT_TRUE(Btn(2)->Child(0)->ActiveSelf());

    SceneObject* first = OpenWindow();
    bar.control->ChangeWindow(2);  // the same window again: a fresh copy
    EXPECT_EQ(OpenWindows(), 1);
    EXPECT_NE(OpenWindow(), first);
    Frames(1);

    // The window's own close control.
    ASSERT_TRUE(engine.Press(*OpenWindow()->Find("Close")->GetComponent<Button>()));
    EXPECT_EQ(OpenWindows(), 0);
    EXPECT_EQ(bar.control->OpenWindowIndex(), -1);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(bar.control->buttonSet[static_cast<size_t>(i)]->enabled());
        EXPECT_FALSE(Btn(i)->Child(0)->ActiveSelf());
        EXPECT_EQ(bar.control->buttonSet[static_cast<size_t>(i)]->color, (Color{255, 255, 255, 255}));
    }
    bar.control->Close();  // nothing open: only the visuals
    EXPECT_EQ(OpenWindows(), 0);

    // An index with no window is logged and opens nothing.
    bar.control->ChangeWindow(7);
    EXPECT_EQ(OpenWindows(), 0);
    EXPECT_TRUE(Logged("no window 7"));
}

TEST_F(WindowBarTest, AlternativeChallengeWindowAndPanelOperations) {
    Make();
    bar.control->ChangeWindow(0);
    EXPECT_EQ(OpenWindow()->name, "ChallengeWindow");
    // Changed after the bar was built, and the next opening already uses it, so the layout is
    // chosen each time the window opens.
    rc->pve_type_UI = 1;
    bar.control->ChangeWindow(0);
    EXPECT_EQ(OpenWindow()->name, "ChallengeWindowAlt");
    bar.control->ChangeWindow(0, 1);  // a start page keeps the layout the remote chose
    EXPECT_EQ(OpenWindow()->name, "ChallengeWindowAlt");

    PanelControl* panel = nullptr;
    engine.Build([&] { panel = canvas->AddChild("OfferPanel")->AddComponent<PanelControl>(); });
    // The panel was never handed the bar, yet its call must reach it and open window 4, the shop.
    panel->OpenShop(2);
    EXPECT_EQ(bar.control->OpenWindowIndex(), 4);
    EXPECT_EQ(OpenWindow()->name, "ShopWindow");
    panel->CloseAllTabs();
    EXPECT_EQ(OpenWindows(), 0);
    panel->DestroyMe();
    // The object leaves the canvas once a frame has run.
    Frames(1);
    EXPECT_EQ(canvas->Find("OfferPanel"), nullptr);
}

TEST_F(WindowBarTest, LevelUpGrantsTheSecondCatOnlyWithTheTutorialOffAndRechecksLocks) {
    Make();
    struct Case {
        int tuto, savedLevel;
        bool granted;
    };
    // Gentle flow: the second cat comes at displayed level 2 when the tutorial is off.
    for (Case c : {Case{1, 1, false}, Case{0, 0, false}, Case{0, 1, true}, Case{0, 5, true}}) {
        store.SetInt("Second Character Unlock", 0);
        store.SetInt("Harle Character Unlock", 0);
        rc->tutoToggle = c.tuto;
        store.SetInt("Level", c.savedLevel);
        // Brings the game master's level in line with the store before it goes into the event.
        gm->UpdateDataUI();
        // What the game master publishes once per level gained.
        GameEvents::Of(engine).levelReached.Publish(LevelReached{gm->level, gm->level});
        EXPECT_EQ(store.GetInt("Second Character Unlock", 0), c.granted ? 1 : 0) << c.tuto << "/" << c.savedLevel;
        EXPECT_EQ(store.GetInt("Harle Character Unlock", 0), c.granted ? 1 : 0);
        // AtLevel is not used here, so the new level and the locks can only come from the bar's
        // reaction to the event.
        EXPECT_EQ(bar.control->level, c.savedLevel + 1);
        EXPECT_EQ(Locked(1), c.savedLevel + 1 < 2);
    }
}

TEST_F(WindowBarTest, LayoutFitsTheCanvas) {
    Make();
    for (int i = 0; i < 5; ++i) {
        const RectF r = Btn(i)->WorldRect();
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.w, 720);
        // The five buttons keep to the band from 1130 to 1270. The side entries below must end
        // above 1130, so the two groups cannot overlap.
        EXPECT_GE(r.y, 1130);
        EXPECT_LE(r.y + r.h, 1270);
    }
    for (auto& e : bar.control->rightBarFeature) {
        const RectF r = e->WorldRect();
        EXPECT_GE(r.x, 615);
        EXPECT_LE(r.x + r.w, 720);
        EXPECT_LT(r.y + r.h, 1130);
    }
}

}  // namespace
}  // namespace zt::test
