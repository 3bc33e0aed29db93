/*
 * Checks what AdsControl grants once a rewarded video has paid out: timed boosts, autorun,
 * diamonds, coins, unlocks and the timer reward. The fixture builds a room with the boost bar and
 * window bar around a fake ad network, so each test picks the moment of payment. Watch requests
 * and pays one reward, Seconds moves time on, and the results are read from the store, the visible
 * labels, the multipliers and the analytics events. State to be resumed has to be in the store
 * before Build, because the saved timers are picked up at start.
 */
#include "ads/AdsControl.hpp"
#include "content/BoostBar.hpp"
#include "content/WindowBar.hpp"
#include "core/AdMediation.hpp"
#include "core/BackgroundInventory.hpp"
#include "platform/analytics/FakeAnalytics.hpp"
#include "tests/support/RoomFixture.hpp"

namespace zt::test {
namespace {

// The ad network at its interface: the test decides when a video pays out.
class FakeMediation : public AdMediation {
    ZT_COMPONENT(FakeMediation)
public:
    int videosAsked = 0;
    int pauseResets = 0;
    // Only counts the request. No reward follows until the test calls ReceiveRewardFromAds, which
    // leaves room to change the scene in between.
    void CallRewardVideo() override { ++videosAsked; }
    // Both overloads feed one counter, so pauseResets tells how often the ad delay was restarted
    // but not with which argument.
    void ResetTimeDelayAds() override { ++pauseResets; }
    void ResetTimeDelayAds(int) override { ++pauseResets; }
    void CheckAndShowInter() override {}
    void LevelShowCMP() override {}
    void HideBanner() override {}
    void ShowBanner() override {}
};

class FakeInventory : public BackgroundInventory {
    ZT_COMPONENT(FakeInventory)
public:
    int checks = 0;
    void CheckBackground() override { ++checks; }
};

class FakeCard : public RewardedAdReceiver {
    ZT_COMPONENT(FakeCard)
public:
    int paid = 0;
    // Leaves the store untouched, so a value found under AdsUnlockKey must have been written by
    // AdsControl itself.
    void AddWatchsAdsValue() override { ++paid; }
    std::string AdsUnlockKey() const override { return "Ad scarfAdsUnlock"; }
};

class AdsControlTest : public RoomFixture {
protected:
    static constexpr float kTick = 0.25f;  // exact in binary, so a second is exactly four frames
    FakeAnalytics analytics;
    AdsControl* ads = nullptr;
    FakeMediation* mediation = nullptr;
    CanvasComponentList* hub = nullptr;

    // Wires the scene the way the tests need it: the analytics service is provided before the room
    // is built, and the references between hub, game master, buffs and ads are set inside the
    // build callback, before the first frame.
    void Build() {
        engine.Provide<AnalyticsService>(&analytics);
        BuildRoom([&] {
            SceneObject* managers = engine.CreateRoot("AdsManagers");
            ads = managers->AddChild("AdsControl")->AddComponent<AdsControl>();
            mediation = managers->AddChild("Mediation")->AddComponent<FakeMediation>();
            hub = canvas->AddComponent<CanvasComponentList>();
            hub->canvas = canvas;
            // The prefab is a name with an empty builder, which is enough for LiveChildren to
            // count its instances.
            hub->diamondReceiveFX = {"DiamondFX", [](SceneObject&) {}};
            hub->ads = ads;
            gm->maxAds = mediation;
            gm->ads = ads;
            buffs->adsControl = ads;
            // Has to come before the autorun and notice assignments below, which use the parts it
            // returns.
            const BoostBarParts parts = BuildBoostBar(canvas, buffs, ads, content.layouts);
            BuildWindowBar(canvas, content.layouts, ads);  // its timed-gift entry shows the countdown
            gm->autorun = parts.autorun;
            hub->adsPanelNotice = parts.adsPanelNotice;
        });
        // One frame lets the components start and resume saved timers; the events of that start
        // are then thrown away, so a test sees only its own.
        Frames(1);
        analytics.TakeEvents();
    }
    void Seconds(float s) {
        // With quarter-second steps the sum has no rounding error, so Seconds(1) is four steps and
        // a boost ends on the exact second expected.
        for (float t = 0; t < s; t += kTick) engine.Step(kTick);
    }
    // Request and payment back to back, as if the video had been watched to its end. The index
    // selects the reward.
    void Watch(int index) {
        ads->CallShowRewardAds(index);
        ads->ReceiveRewardFromAds();
    }
    bool Shown(const char* path) { return canvas->Find(path)->ActiveInHierarchy(); }
    std::string Label(const char* path) { return canvas->Find(path)->GetComponent<Text>()->text; }
    // The default of -1 separates a key that was never written from a timer saved as 0.
    float Saved(const char* key) { return store.GetFloat(key, -1); }
    bool Autorun() { return gm->autorun->autorunToggle; }
};

TEST_F(AdsControlTest, DoubleGoldWatchedAgainWith100SecondsLeftRunsOneSequenceOf280) {
    Build();
    EXPECT_TRUE(Shown("GoldBoost/Button"));
    EXPECT_FALSE(Shown("GoldBoost/Countdown"));
    Watch(1);
    EXPECT_EQ(mediation->videosAsked, 1);
    EXPECT_EQ(buffs->goldMulti, 2);
    EXPECT_EQ(buffs->expMulti, 1);
    EXPECT_FALSE(Shown("GoldBoost/Button"));
    EXPECT_TRUE(Shown("GoldBoost/Countdown"));
    EXPECT_TRUE(Shown("Boosts/GoldAds"));
    EXPECT_EQ(Label("GoldBoost/Countdown/Time"), "3m");
    Seconds(1);
    EXPECT_EQ(Label("GoldBoost/Countdown/Time"), "2m 59s");
    // 80 of the 180 seconds are gone now, which leaves 100 in the store.
    Seconds(79);
    EXPECT_FLOAT_EQ(Saved("GoldBuffX2AdsTime"), 100);

    // Copied before the second grant, because goldBuffCor is replaced by the handle of the new
    // sequence.
    const RoutineHandle first = ads->goldBuffCor;
    Watch(1);
    EXPECT_FALSE(ads->IsRunning(first)) << "the older sequence is stopped";
    EXPECT_TRUE(ads->IsRunning(ads->goldBuffCor));
    // The remaining 100 and the new 180 are added up, and the total is saved at once.
    EXPECT_FLOAT_EQ(Saved("GoldBuffX2AdsTime"), 280);
    EXPECT_EQ(Label("GoldBoost/Countdown/Time"), "4m 40s");
    Seconds(140);  // the full span is 280: half of it gone fills half the ring
    EXPECT_FLOAT_EQ(buffs->goldBuffFill->fillAmount, 0.5f);
    // 279 of 280 seconds have passed: the multiplier must hold through the last second and drop
    // only with the next one.
    Seconds(139);
    EXPECT_EQ(buffs->goldMulti, 2);
    Seconds(1);
    EXPECT_EQ(buffs->goldMulti, 1);
    EXPECT_FLOAT_EQ(Saved("GoldBuffX2AdsTime"), 0);
    EXPECT_TRUE(Shown("GoldBoost/Button"));
    EXPECT_FALSE(Shown("GoldBoost/Countdown"));
    EXPECT_FALSE(Shown("Boosts/GoldAds"));
    EXPECT_EQ(analytics.TakeEvents(), (std::vector<std::string>{"Reward_X2_Coin", "Reward_X2_Coin"}));
    EXPECT_EQ(store.GetInt("AdsWatchedCount", 0), 2);
    EXPECT_EQ(mediation->pauseResets, 2);
}

TEST_F(AdsControlTest, SavedAllBoostsResumeAtStartWithTheirFill) {
    store.SetFloat("X4AllTime", 120);
    store.SetFloat("ExpBuffX2AdsTime", 10);
    Build();
    EXPECT_EQ(ads->buffAll, 4);
    EXPECT_NEAR(buffs->x4All->fillAmount, 1.0f / 3.0f, 1e-6);
    EXPECT_TRUE(Shown("Boosts/X4All"));
    EXPECT_EQ(buffs->goldMulti, 4);
    // Contributions add up instead of multiplying: the 4 for all and the 2 for experience make 6,
    // not 8. Gold has only the 4.
    EXPECT_EQ(buffs->expMulti, 6);
    EXPECT_EQ(Label("ExpBoost/Countdown/Time"), "10s");
    // Nothing saved for the others: idle at once.
    EXPECT_EQ(ads->buffGoldAds, 0);
    EXPECT_EQ(ads->buffAllAlter, 0);
    EXPECT_TRUE(Shown("GoldBoost/Button"));
    Seconds(120);
    EXPECT_EQ(ads->buffAll, 0);
    EXPECT_EQ(buffs->goldMulti, 1);
    EXPECT_FALSE(Shown("Boosts/X4All"));
}

// Quitting within the first second of a grant keeps what the ad granted: each sequence
// saves its new total at once.
TEST_F(AdsControlTest, EveryGrantSavesItsTotalBeforeTheFirstTick) {
    // One way of granting and the store keys it must have written. The grant is a plain function
    // pointer, so the lambdas in the table cannot capture anything and get AdsControl as an
    // argument.
    struct Case {
        const char* what;
        void (*grant)(AdsControl&);
        std::vector<std::pair<const char*, float>> saved;
    };
    // The weekend grants write two keys each, since they bring autorun along for the same 900
    // seconds.
    const Case cases[] = {
        {"x2 gold", [](AdsControl& a) { a.CallShowRewardAds(1), a.ReceiveRewardFromAds(); }, {{"GoldBuffX2AdsTime", 180}}},
        {"x2 exp", [](AdsControl& a) { a.CallShowRewardAds(2), a.ReceiveRewardFromAds(); }, {{"ExpBuffX2AdsTime", 180}}},
        {"autorun", [](AdsControl& a) { a.CallShowRewardAds(3), a.ReceiveRewardFromAds(); }, {{"AutorunAdsTime", 180}}},
        {"weekend", [](AdsControl& a) { a.ReceiceWeekend(); }, {{"X4AllTime", 900}, {"AutorunAdsTime", 900}}},
        {"weekend alter", [](AdsControl& a) { a.ReceiceWeekendAlter(); }, {{"X3AllTime", 900}, {"AutorunAdsTime", 900}}},
        {"timer x2", [](AdsControl& a) { a.CallX2(180); }, {{"GoldBuffX2AdsTime", 180}, {"ExpBuffX2AdsTime", 180}}},
    };
    Build();
    for (const Case& c : cases) {
        // Clears every timer key and lets CheckAdsBefore take up the empty state, so time left by
        // one case cannot count into another: the x2 gold key, for instance, is used again by the
        // last case.
        for (const char* k : {"GoldBuffX2AdsTime", "ExpBuffX2AdsTime", "AutorunAdsTime", "X4AllTime", "X3AllTime"})
            store.SetFloat(k, 0);
        ads->CheckAdsBefore();
        c.grant(*ads);
        // No frame has run since the grant, so a total that was saved only by the countdown's
        // first tick would be missing here.
        for (const auto& [key, seconds] : c.saved) EXPECT_FLOAT_EQ(Saved(key), seconds) << c.what << " " << key;
    }
}

TEST_F(AdsControlTest, ASecondWeekendGrantStopsTheOlderSequenceAndKeepsTheFullContribution) {
    Build();
    ads->ReceiceWeekend();
    Seconds(100);
    EXPECT_FLOAT_EQ(Saved("X4AllTime"), 800);
    const RoutineHandle first = ads->x4AllCor;
    ads->ReceiceWeekend();
    EXPECT_FALSE(ads->IsRunning(first));
    // 800 seconds left plus another 900.
    EXPECT_FLOAT_EQ(Saved("X4AllTime"), 1700);
    // The older sequence had 800 seconds to go. Were it still running, it would have ended by now
    // and taken the boost with it.
    Seconds(900);  // past the end the older sequence would have had
    EXPECT_EQ(ads->buffAll, 4);
    // Two grants extend the time but not the strength: the multiplier stays 4 and does not become
    // 8.
    EXPECT_EQ(buffs->goldMulti, 4);
    // 900 and 799 make 1699 of the 1700 seconds, so the boost is in its last second.
    Seconds(799);
    EXPECT_EQ(ads->buffAll, 4);
    Seconds(1);
    EXPECT_EQ(ads->buffAll, 0);
    EXPECT_EQ(buffs->goldMulti, 1);
}

TEST_F(AdsControlTest, AutorunIsAnAdRewardWhoseOfferComesBackWhenItEnds) {
    Build();
    EXPECT_FALSE(Autorun());
    EXPECT_TRUE(Shown("AutorunAds/Button"));
    EXPECT_FALSE(Shown("AutorunButton"));
    Watch(3);
    EXPECT_TRUE(Autorun());
    EXPECT_FALSE(Shown("AutorunAds"));
    EXPECT_TRUE(Shown("AutorunButton"));
    EXPECT_TRUE(Shown("AutorunButton/Fill"));
    // Half of the 180 seconds, hence the half-filled ring below.
    Seconds(90);
    EXPECT_TRUE(gm->autorun->IsRunning(gm->autorun->autorunCor)) << "autorun taps for the player";
    EXPECT_FLOAT_EQ(ads->autoRunFillTime->fillAmount, 0.5f);
    Seconds(90);
    EXPECT_FALSE(Autorun());
    // Ending the reward has to stop the tapping routine as well as clear the toggle.
    EXPECT_FALSE(gm->autorun->IsRunning(gm->autorun->autorunCor));
    EXPECT_TRUE(Shown("AutorunAds/Button"));
    EXPECT_FALSE(Shown("AutorunButton"));
    EXPECT_FLOAT_EQ(Saved("AutorunAdsTime"), 0);
    EXPECT_EQ(analytics.TakeEvents(), std::vector<std::string>{"Reward_Auto_Run"});
}

// The room's drain (holdLength) must stay at or below what autorun refills (0.5 every 0.4 s),
// or an ad's autorun loses its super runs and earns less than steady tapping.
TEST_F(AdsControlTest, AutorunFromAnAdNeverLetsTheChargeRunOut) {
    Build();
    // Lets the walk-in finish first, so the lowest charge is measured only while autorun is
    // tapping.
    Frames(100);  // past the walk-in
    Watch(3);
    float lowest = 1;
    for (int i = 0; i < 60 * 30; ++i) {
        // Sampled after every frame, because a brief dip to zero between two taps would not show
        // at the end.
        Frames(1);
        lowest = std::min(lowest, player->countSet);
    }
    EXPECT_GT(lowest, 0.0f) << "holdLength " << player->holdLength;
}

TEST_F(AdsControlTest, OwnedAutorunStaysOnAndNoGrantStartsACountdown) {
    store.SetInt("AutorunUnlocked", 1);
    // Ownership has to win over this leftover: it must neither start a countdown nor switch
    // autorun off when 50 seconds are up.
    store.SetFloat("AutorunAdsTime", 50);  // left from before the purchase
    Build();
    EXPECT_TRUE(Autorun());
    EXPECT_TRUE(Shown("AutorunButton"));
    EXPECT_FALSE(Shown("AutorunAds"));
    EXPECT_FALSE(Shown("AutorunButton/Fill"));
    // The two spans are those of the ad reward and of the weekend grant.
    for (float t : {180.0f, 900.0f}) {
        ads->CallAutorun(t);
        EXPECT_FALSE(ads->IsRunning(ads->autoRunCor)) << t;
        EXPECT_TRUE(Autorun());
    }
    // Longer than both the leftover 50 and the 180 just offered, so a countdown started by mistake
    // would have ended and brought the offer back.
    Seconds(200);
    EXPECT_TRUE(Autorun());
    EXPECT_FALSE(Shown("AutorunAds"));
    EXPECT_FLOAT_EQ(Saved("AutorunAdsTime"), 50) << "no countdown ran";
}

TEST_F(AdsControlTest, DiamondRewardPaysAtOnceBurstsAtTheButtonAndCoolsDown) {
    Build();
    // Taken before the reward, while the button is still shown; the burst is compared with its
    // centre, the corner plus half the size.
    const RectF button = canvas->Find("DiamondReward/Button")->WorldRect();
    Watch(5);
    EXPECT_EQ(store.GetInt("Diamond", 0), 100);
    // An assertion rather than an expectation, as the loop below would pass without comparing
    // anything if there were no effect.
    ASSERT_EQ(LiveChildren(*canvas, "DiamondFX"), 1);
    for (int i = 0; i < canvas->ChildCount(); ++i)
        if (canvas->Child(i)->name == "DiamondFX") {
            EXPECT_FLOAT_EQ(canvas->Child(i)->WorldRect().x, button.x + button.w / 2);
            EXPECT_FLOAT_EQ(canvas->Child(i)->WorldRect().y, button.y + button.h / 2);
        }
    EXPECT_FALSE(Shown("DiamondReward/Button"));
    EXPECT_EQ(Label("DiamondReward/Countdown/Time"), "3m");
    // The cool-down lasts exactly the 3m shown above, and then the offer returns.
    Seconds(180);
    EXPECT_TRUE(Shown("DiamondReward/Button"));
    EXPECT_FALSE(Shown("DiamondReward/Countdown"));
    EXPECT_FLOAT_EQ(Saved("GoldBuffX2AdsTime"), 0) << "the cool-down is not saved anywhere";
}

TEST_F(AdsControlTest, RewardIndexEightPaysFiveLapsOfTheRivalRowThroughTheMultipliers) {
    Build();
    content.runningMachine.runningData.push_back({"D", 90, 40, 50});
    store.SetInt("PVE Rival Stage", 3);
    store.SetInt("X2_Boost", 1);
    // The boost was written straight to the store, so the multipliers have to be refreshed before
    // the payout uses them.
    buffs->UpdateBuff();
    // Both balances start at zero, so afterwards they hold the payout alone.
    store.SetInt("GoldCoin", 0);
    store.SetInt("Experience", 0);
    Watch(8);
    // 400 is five laps at the row's 40, doubled by X2_Boost: 5 * 40 * 2. The cast drops any
    // fraction left by buffGold.
    EXPECT_EQ(store.GetInt("GoldCoin", -1), static_cast<int>(player->buffGold * 400.0f));
    EXPECT_EQ(store.GetInt("Experience", -1), 0);
    EXPECT_EQ(analytics.TakeEvents(), std::vector<std::string>{"Reward_Coin"});
}

TEST_F(AdsControlTest, RewardIndexSevenUnlocksTheNamedBackgroundOnlyWithAnInventoryAndAName) {
    Build();
    store.SetInt("RemoveAds", 1);  // the unlock event is sent whatever the ad removal
    ads->prefUnlock = "Background_Beach";
    Watch(7);
    // Reading the default back means the key was not written at all. The watched ad still counts
    // on the next line.
    EXPECT_EQ(store.GetInt("Background_Beach", -1), -1) << "no inventory open";
    EXPECT_EQ(store.GetInt("AdsWatchedCount", 0), 1);

    FakeInventory* inventory = nullptr;
    // The same reward index now finds an inventory, so the name is stored and the inventory is
    // asked to check itself once.
    engine.Build([&] { inventory = engine.CreateRoot("Inventory")->AddComponent<FakeInventory>(); });
    Watch(7);
    EXPECT_EQ(store.GetInt("Background_Beach", 0), 1);
    EXPECT_EQ(inventory->checks, 1);
    // The list covers both watches so far: the one without an inventory sent nothing.
    EXPECT_EQ(analytics.TakeEvents(), std::vector<std::string>{"Unlock_Background_Beach"});

    // With no name there is nothing to unlock, so neither a check nor an event follows, yet the
    // counter and the pause still move.
    ads->prefUnlock.clear();
    Watch(7);
    EXPECT_EQ(inventory->checks, 1);
    EXPECT_TRUE(analytics.TakeEvents().empty());
    EXPECT_EQ(store.GetInt("AdsWatchedCount", 0), 3);
    EXPECT_EQ(mediation->pauseResets, 3);
}

TEST_F(AdsControlTest, WithAdsRemovedEveryGrantHappensAndNoRewardEventIsSent) {
    Build();
    store.SetInt("RemoveAds", 1);
    store.SetInt("GoldCoin", 0);
    // Indices 6 and 7 are left out because they need a card or an inventory, and 4 because it
    // grants nothing.
    for (int index : {1, 2, 3, 5, 8}) Watch(index);
    EXPECT_EQ(ads->buffGoldAds, 2);
    EXPECT_EQ(ads->buffExpAds, 2);
    EXPECT_TRUE(Autorun());
    EXPECT_EQ(store.GetInt("Diamond", 0), 100);
    EXPECT_GT(store.GetInt("GoldCoin", 0), 0);
    EXPECT_TRUE(analytics.TakeEvents().empty());
    EXPECT_EQ(store.GetInt("AdsWatchedCount", 0), 5);
}

TEST_F(AdsControlTest, ARewardPaysOnceAndIndicesWithoutAGrantStillCount) {
    Build();
    Watch(5);
    // No new request precedes this call, so the pending reward is already spent and nothing may
    // change: not the diamonds, the count or the pause.
    ads->ReceiveRewardFromAds();  // the network reports the same reward again
    EXPECT_EQ(store.GetInt("Diamond", 0), 100);
    EXPECT_EQ(store.GetInt("AdsWatchedCount", 0), 1);
    EXPECT_EQ(mediation->pauseResets, 1);

    for (int index : {4, 0, 9}) {
        Watch(index);
        EXPECT_EQ(mediation->pauseResets, 2) << index;
        EXPECT_EQ(store.GetInt("AdsWatchedCount", 0), 2) << index;
        // Puts both counters back to 1, so each index is checked on its own against 2.
        store.SetInt("AdsWatchedCount", 1);
        mediation->pauseResets = 1;
    }
    EXPECT_EQ(store.GetInt("Diamond", 0), 100);
    EXPECT_TRUE(analytics.TakeEvents() == std::vector<std::string>{"Reward_Diamond"});
}

TEST_F(AdsControlTest, AnItemCardsAdCountsEvenWhenTheCardIsGone) {
    Build();
    FakeCard* card = nullptr;
    engine.Build([&] { card = engine.CreateRoot("Card")->AddComponent<FakeCard>(); });
    ads->itemCollectionReceiving = card;
    Watch(6);
    EXPECT_EQ(card->paid, 1);

    // Set again for the second request, which this time loses its card before the payment.
    ads->itemCollectionReceiving = card;
    ads->CallShowRewardAds(6);
    card->gameObject().Destroy();
    // Runs a frame between the destruction and the reward, so AdsControl meets a card that no
    // longer exists.
    Frames(1);
    ads->ReceiveRewardFromAds();
    // With the card gone the watch is credited under its key in the store. The value is 1 and not
    // 2, because the first watch went to the live card.
    EXPECT_EQ(store.GetInt("Ad scarfAdsUnlock", 0), 1);
    EXPECT_EQ(store.GetInt("AdsWatchedCount", 0), 2);
}

TEST_F(AdsControlTest, TheAdRewardsDotShowsUntilEachAdTimerHasRun) {
    Build();
    Frames(1);
    EXPECT_FALSE(ads->HoldsTimerHandles()) << "a resume with nothing saved leaves no handle";
    EXPECT_TRUE(Shown("AdsPanel/Notice"));
    Watch(1);
    // Two of the three ad timers have now been started; the dot depends on gold, experience and
    // diamonds together.
    Watch(2);
    Seconds(1);
    EXPECT_TRUE(Shown("AdsPanel/Notice")) << "the diamond timer has not run yet";
    Watch(5);
    // Past the 180 seconds of each timer. The dot goes by whether a timer was ever started, so the
    // kept handles keep it hidden.
    Seconds(200);  // all three have ended: their handles stay
    EXPECT_TRUE(ads->HoldsTimerHandles());
    EXPECT_FALSE(Shown("AdsPanel/Notice"));
}

TEST_F(AdsControlTest, TheTimerRewardCountsDownInRealTimeAndEndsAfterTheTenth) {
    store.SetFloat("RewardTimer", 3);
    Build();
    EXPECT_EQ(Label("RightBar/Entry1/Countdown/Time"), "3s");
    // The steps still deliver real time at scale 0, so a countdown driven by game time would stay
    // at 3s.
    engine.time().timeScale = 0;  // game time stopped, as during an ad
    Seconds(2);
    EXPECT_EQ(Label("RightBar/Entry1/Countdown/Time"), "1s");
    EXPECT_FLOAT_EQ(Saved("RewardTimer"), 1);
    // At zero the time label gives way to the ready mark.
    Seconds(1);
    EXPECT_FALSE(Shown("RightBar/Entry1/Countdown/Time"));
    EXPECT_TRUE(Shown("RightBar/Entry1/Countdown/Ready"));

    store.SetFloat("RewardTimer", 60);
    ads->ReceiveRewardTimer();
    EXPECT_TRUE(Shown("RightBar/Entry1/Countdown/Time"));
    EXPECT_FALSE(Shown("RightBar/Entry1/Countdown/Ready"));
    EXPECT_EQ(Label("RightBar/Entry1/Countdown/Time"), "1m");
    // At step 10 the whole entry disappears, where a lower step would show the next countdown.
    store.SetInt("RewardTimerProgressStep", 10);
    ads->ReceiveRewardTimer();
    EXPECT_FALSE(Shown("RightBar/Entry1"));
}

}  // namespace
}  // namespace zt::test
