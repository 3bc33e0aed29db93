/*
 * Checks reward multipliers from permanent boosts, and the switch that taps for the player. The
 * first fixture puts boost counts in the store, lets BuffControl recompute, and reads back
 * multipliers, badges and a paid reward. The second presses or calls the autorun switch and steps
 * frames, noting the time whenever the runner's reminder stands at its full value, which is how a
 * tap is seen from outside. Stored counts have to be in place before Start or UpdateBuff runs,
 * because that is when they are read.
 */
#include "core/AutorunControl.hpp"
#include "tests/support/RoomFixture.hpp"

namespace zt::test {
namespace {

class BuffControlTest : public RoomFixture {
protected:
    SceneObject* badge(const char* name) { return canvas->Find(name); }
    // Called by the tests and not from SetUp, so that a test can fill the store before Start reads
    // it.
    void Wire() {
        BuildRoom([&] {
            // For the ad boosts BuffControl is given the Image on the child "Fill", while the
            // tests look at the parent's active state. The permanent badges further down are
            // handed over as the objects themselves.
            for (const char* n : {"ExpAds", "GoldAds", "X4All", "X3All"}) canvas->AddChild(n)->AddChild("Fill")->AddComponent<Image>();
            for (const char* n : {"X2", "X3", "X4"}) canvas->AddChild(n);
            buffs->expBuffFill = badge("ExpAds/Fill")->GetComponent<Image>();
            buffs->goldBuffFill = badge("GoldAds/Fill")->GetComponent<Image>();
            buffs->x4All = badge("X4All/Fill")->GetComponent<Image>();
            buffs->x3All = badge("X3All/Fill")->GetComponent<Image>();
            buffs->x2Buff = badge("X2");
            buffs->x3Buff = badge("X3");
            buffs->x4Buff = badge("X4");
        });
    }
};

TEST_F(BuffControlTest, PermanentBoostsAddUpAndShowTheirBadges) {
    struct Case {
        int x2, x3, x4;
        int multi;
    };
    Wire();
    Frames(1);  // Start computes once
    EXPECT_EQ(buffs->goldMulti, 1);
    EXPECT_EQ(buffs->expMulti, 1);
    // The multiplier is 2, 3 and 4 times the counts added up, held between 1 and 100: one of each
    // gives 2 + 3 + 4 = 9, twenty of each gives 180 and is cut to 100. INT32_MAX would overflow a
    // 32-bit sum, and a negative count must not pull the result below 1.
    for (Case c : {Case{0, 0, 0, 1}, Case{1, 0, 0, 2}, Case{0, 1, 0, 3}, Case{0, 0, 1, 4}, Case{1, 1, 1, 9},
                   Case{20, 20, 20, 100}, Case{INT32_MAX, INT32_MAX, INT32_MAX, 100}, Case{-5, 0, 0, 1}}) {
        store.SetInt("X2_Boost", c.x2);
        store.SetInt("X3_Boost", c.x3);
        store.SetInt("X4_Boost", c.x4);
        buffs->UpdateBuff();
        EXPECT_EQ(buffs->goldMulti, c.multi) << c.x2 << "," << c.x3 << "," << c.x4;
        EXPECT_EQ(buffs->expMulti, c.multi);
        EXPECT_EQ(badge("X2")->ActiveSelf(), c.x2 > 0);
        EXPECT_EQ(badge("X3")->ActiveSelf(), c.x3 > 0);
        EXPECT_EQ(badge("X4")->ActiveSelf(), c.x4 > 0);
        // No ad boost runs yet: their badges stay hidden.
        for (const char* n : {"ExpAds", "GoldAds", "X4All", "X3All"}) EXPECT_FALSE(badge(n)->ActiveSelf()) << n;
    }
}

TEST_F(BuffControlTest, StartAppliesStoredBoostsToRewards) {
    // Written before the room is built, so Start alone has to pick it up; UpdateBuff is not called
    // here.
    store.SetInt("X3_Boost", 1);
    Wire();
    Frames(1);
    EXPECT_TRUE(badge("X3")->ActiveSelf());
    store.SetInt("GoldCoin", 0);
    gm->Reward(10, 0);
    // One X3 boost turns 10 into 30. The default of -1 keeps a missing key from looking like a
    // balance.
    EXPECT_EQ(store.GetInt("GoldCoin", -1), 30);
}

// The image, the button and the control share one object, so hiding the button also hides the
// component that runs the tapping routine.
class BuffControlAutorunTest : public RoomFixture {
protected:
    AutorunControl* autorun = nullptr;
    Button* button = nullptr;
    std::vector<double> taps;

    void SetUp() override {
        RoomFixture::SetUp();
        BuildRoom([&] {
            SceneObject* o = canvas->AddChild("Autorun");
            o->AddComponent<Image>();
            button = o->AddComponent<Button>();
            autorun = o->AddComponent<AutorunControl>();
            autorun->autoRunButton = button;
            button->Bind(autorun, "AutorunClick");
        });
        Frames(100);  // past the walk-in
    }
    // A tap resets the runner's reminder to its full 1.5 s; no frame does that otherwise.
    void Record() {
        if (player->countRemind == 1.5f) taps.push_back(engine.time().time);
    }
    // Looks after each single frame, since a reminder seen later would already have moved off its
    // full value. Two taps within one frame would count once.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            Record();
        }
    }
    Color ButtonColor() const { return button->gameObject().GetComponent<Image>()->color; }
};

TEST_F(BuffControlAutorunTest, TapsAtOnceThenEveryFourTenthsUntilSwitchedOff) {
    const double t0 = engine.time().time;
    ASSERT_TRUE(engine.Press(*button));
    EXPECT_TRUE(autorun->autorunToggle);
    EXPECT_EQ(ButtonColor(), autorun->autorunColorOn);
    // Recorded before a frame passes, to catch the tap made by the press itself.
    Record();
    Run(60);
    ASSERT_EQ(taps.size(), 3u);
    const double want[3] = {0.0, 0.4, 0.8};
    // A wait can end only on a frame, hence a tolerance of one and a half frames, 0.025 s. The
    // fourth tap, due at 1.2 s, lies outside the 60 frames.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(taps[static_cast<size_t>(i)] - t0, want[i], 1.5 / 60) << i;
    ASSERT_TRUE(engine.Press(*button));
    EXPECT_FALSE(autorun->autorunToggle);
    EXPECT_EQ(ButtonColor(), autorun->autorunColorOff);
    taps.clear();
    Run(60);
    EXPECT_TRUE(taps.empty());
    EXPECT_FALSE(autorun->IsRunning(autorun->autorunCor));
}

TEST_F(BuffControlAutorunTest, SwitchingOnTwiceLeavesOneSequence) {
    autorun->AutoRunTurnOn(true);
    // The handle is kept because autorunCor is replaced by the second switch-on.
    const RoutineHandle first = autorun->autorunCor;
    Run(12);  // 0.2 s in, half way to the next tap
    autorun->AutoRunTurnOn(true);
    EXPECT_FALSE(autorun->IsRunning(first));
    EXPECT_TRUE(autorun->IsRunning(autorun->autorunCor));
    const double t1 = engine.time().time;
    // Drops what the first sequence recorded. Had it survived, its taps would fall about 0.2, 0.6
    // and 1.0 s after t1, and the count of three would fail.
    taps.clear();
    Record();
    Run(60);
    // Only the new sequence's rhythm: a leftover one would add taps between these.
    ASSERT_EQ(taps.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(taps[static_cast<size_t>(i)] - t1, 0.4 * i, 1.5 / 60) << i;
}

TEST_F(BuffControlAutorunTest, TappingResumesWhenTheHiddenButtonShowsAgain) {
    // Hiding the room's interface ends the button's routines; autorun is still on.
    struct Case {
        const char* what;
        bool onBeforeHiding;
    };
    for (Case c : {Case{"switched on, then hidden", true}, Case{"switched on while hidden", false}}) {
        SCOPED_TRACE(c.what);
        // Both cases share one control, so the first one's autorun is switched off before the
        // second starts.
        autorun->AutoRunTurnOn(false);
        if (c.onBeforeHiding) autorun->AutoRunTurnOn(true);
        button->gameObject().SetActive(false);
        if (!c.onBeforeHiding) autorun->AutoRunTurnOn(true);
        taps.clear();
        // Half a second is longer than the 0.4 s between taps, so silence means the tapping has
        // stopped and is not just between two taps.
        Run(30);
        EXPECT_TRUE(taps.empty());
        button->gameObject().SetActive(true);
        const double t1 = engine.time().time;
        // No frame has run since the button was shown: the first tap has to come with the showing
        // itself.
        Record();
        Run(30);
        ASSERT_EQ(taps.size(), 2u);
        EXPECT_NEAR(taps[0] - t1, 0.0, 1.5 / 60);
        EXPECT_NEAR(taps[1] - t1, 0.4, 1.5 / 60);
    }
}

}  // namespace
}  // namespace zt::test
