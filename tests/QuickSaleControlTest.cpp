/*
 * Checks when a quick sale or reminder window appears on the canvas, and what the preference store
 * and the rotation hold afterwards. The QuickSale tests prepare a SaleRig's store and clock, build
 * it, call the sale control and count windows by name. Taken flags and the last check time have to
 * be stored before Build, because the control drops taken sales and shuffles the rest while it
 * starts. The NoticeTest cases build a whole room instead and reach the same control and the gold
 * reward through a notice.
 */
#include <algorithm>
#include <set>

#include "ads/AdsControl.hpp"
#include "ads/NoticeControl.hpp"
#include "ads/QuickSaleControl.hpp"
#include "core/AdMediation.hpp"
#include "core/RunningMachine.hpp"
#include "platform/device/WallClock.hpp"
#include "tests/support/RoomFixture.hpp"

namespace zt::test {
namespace {

// Plays the ad service with a rewarded video that counts as watched the moment it is asked for.
// The reward lands inside the call, so a test can compare balances right after it without running
// frames.
class PaysAtOnce : public AdMediation {
    ZT_COMPONENT(PaysAtOnce)
public:
    // CallRewardVideo follows this pointer directly, so it has to be set before an ad is
    // requested.
    AdsControl* ads = nullptr;
    void CallRewardVideo() override { ads->ReceiveRewardFromAds(); }
    void ResetTimeDelayAds() override {}
    void ResetTimeDelayAds(int) override {}
    void CheckAndShowInter() override {}
    void LevelShowCMP() override {}
    void HideBanner() override {}
    void ShowBanner() override {}
};

// The parse result is dereferenced without a check, so the text must be a full local date and time
// such as 2026-03-10T12:00:00.
int64_t At(const char* text) { return *ParseLocalDateTime(text); }

// The sales on their own: a store, a set clock, a canvas with the hub, and windows that are
// only names, so a test counts what was shown.
struct SaleRig {
    Engine engine;
    MemoryPrefStore store;
    SteppedClock clock{At("2026-03-10T12:00:00")};
    SceneObject* canvas = nullptr;
    QuickSaleControl* sales = nullptr;

    explicit SaleRig(uint64_t seed = 7) : engine(seed) {
        // The engine is given the addresses of the rig's own store and clock, so a later change to
        // either reaches the control, and a rig has to stay where it was constructed.
        engine.Provide<PrefStore>(&store);
        engine.Provide<WallClock>(&clock);
    }
    void Build(std::vector<int> rotation = {0, 1, 2, 3}) {
        engine.Build([&] {
            canvas = engine.CreateRoot("Canvas");
            auto* hub = canvas->AddComponent<CanvasComponentList>();
            hub->canvas = canvas;
            sales = engine.CreateRoot("QuickSale")->AddComponent<QuickSaleControl>();
            sales->listSaleRandom = std::move(rotation);
            // Sale4 gets a window but is outside the default rotation of 0 to 3; the first lost
            // race is what brings it up.
            for (int i = 0; i < 5; ++i) sales->sale.push_back({"Sale" + std::to_string(i), [](SceneObject&) {}});
            for (int i = 0; i < 3; ++i) sales->remind.push_back({"Remind" + std::to_string(i), [](SceneObject&) {}});
            hub->sale = sales;
        });
        // One frame passes before a test looks, so start-up work left to the first frame is done
        // too.
        engine.Step(1.0f / 60.0f);
    }
    // The time is kept as a decimal number in a string, the same form the control writes after a
    // check.
    void LastCheck(const char* when) { store.SetString("LastTimeReceiveQuickSale", std::to_string(At(when))); }
    int Shown(const std::string& name) const { return LiveChildren(*canvas, name); }
    int SalesShown() const {
        int n = 0;
        for (int i = 0; i < 5; ++i) n += Shown("Sale" + std::to_string(i));
        return n;
    }
    int Reminders() const { return Shown("Remind0") + Shown("Remind1") + Shown("Remind2"); }
    // The key has a space before the number, unlike the window names: sale 2 is flagged under
    // "SaleShowedToday_Sale 2" but shown as "Sale2". A missing flag reads as not taken.
    int Taken(int i) { return store.GetInt("SaleShowedToday_Sale " + std::to_string(i), 0); }
};

std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// The last check at 08:00 and the clock at noon share a date, so sale 2 stays taken and out of the
// rotation.
TEST(QuickSale, ARestartTheSameDayLeavesTheUntakenSalesShuffled) {
    std::set<std::vector<int>> orders;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SaleRig r(seed);
        r.LastCheck("2026-03-10T08:00:00");
        r.store.SetInt("SaleShowedToday_Sale 2", 1);
        r.Build();
        // Sorting a copy compares the contents whatever the order, and leaves the list itself as
        // shuffled for the set below.
        ASSERT_EQ(Sorted(r.sales->listSaleRandom), (std::vector<int>{0, 1, 3})) << "seed " << seed;
        orders.insert(r.sales->listSaleRandom);
    }
    // Three sales have six orders. A fixed order would give one over the twelve seeds and a plain
    // swap of two sales at most two, so more than two are required.
    EXPECT_GT(orders.size(), 2u) << "the rotation is not shuffled";
}

TEST(QuickSale, AnOwnedOffersSaleIsUsedUpWithoutAWindow) {
    SaleRig r;
    r.store.SetInt("SilverBoost", 1);
    r.Build({0, 3});
    // Build may have shuffled the pair, so the order is set again to make sure the owned sale
    // comes up first.
    r.sales->listSaleRandom = {0, 3};  // sale 0 at the head
    r.sales->CallQuickSale();
    // The call spends the owned sale and stops there; it does not move on to sale 3 in the same
    // call.
    EXPECT_EQ(r.SalesShown(), 0);
    EXPECT_EQ(r.Taken(0), 1);
    EXPECT_EQ(r.sales->listSaleRandom, std::vector<int>{3});
    r.sales->CallQuickSale();
    EXPECT_EQ(r.Shown("Sale3"), 1) << "a sale without an owned check always shows";
}

// Whether a sale taken at `last` is offered again when the game starts at `now`.
TEST(QuickSale, TakenFlagsClearOnADifferentLocalDateOnly) {
    struct Case {
        const char* last;
        const char* now;
        bool offeredAgain;
    } cases[] = {
        {"2026-01-05T10:00:00", "2026-01-05T23:59:59", false},  // same date
        {"2026-01-05T10:00:00", "2026-02-05T09:00:00", true},   // same day number, next month
        {"2025-03-05T10:00:00", "2026-03-05T10:00:00", true},   // same day and month, next year
        {"2026-01-05T23:59:59", "2026-01-06T00:00:00", true},   // midnight
    };
    // What counts is the date, not the time passed: nearly fourteen hours within 5 January keep
    // the flag, while one second across midnight clears it.
    for (const Case& c : cases) {
        SaleRig r;
        // The clock has to be set before Build, since the date comparison happens while the
        // control starts.
        r.clock.Set(At(c.now));
        r.LastCheck(c.last);
        r.store.SetInt("SaleShowedToday_Sale 2", 1);
        r.Build();
        const auto& list = r.sales->listSaleRandom;
        // A count of exactly one also shows that a returning sale is not put into the rotation
        // twice.
        EXPECT_EQ(std::count(list.begin(), list.end(), 2), c.offeredAgain ? 1 : 0) << c.last << " -> " << c.now;
        EXPECT_EQ(r.Taken(2), c.offeredAgain ? 0 : 1) << c.last << " -> " << c.now;
    }
}

TEST(QuickSale, TheFirstBuyFailureEverShowsASaleEvenOnTheFirstOfAMonth) {
    SaleRig r;
    r.clock.Set(At("2026-04-01T09:30:00"));
    // With a single sale in the rotation the window is known in advance, whatever the shuffle
    // does.
    r.Build({1});
    r.sales->CheckSaleOnBuyFail();
    EXPECT_EQ(r.Shown("Sale1"), 1) << "\"0\" (never) is not the 1st of this month";
    EXPECT_EQ(r.store.GetString("LastTimeReceiveQuickSale", ""), std::to_string(At("2026-04-01T09:30:00")));
    EXPECT_EQ(r.Taken(1), 1);
}

TEST(QuickSale, ADayThatBeginsDuringTheSessionBringsYesterdaysSalesBack) {
    SaleRig r;
    r.LastCheck("2026-03-10T08:00:00");
    for (int i : {0, 1, 2}) r.store.SetInt("SaleShowedToday_Sale " + std::to_string(i), 1);
    r.Build();
    ASSERT_EQ(r.sales->listSaleRandom, std::vector<int>{3});
    // Midnight passes without a rebuild, so the failure check itself has to notice the new date,
    // clear the flags and refill the rotation.
    r.clock.Set(At("2026-03-11T00:10:00"));
    r.sales->CheckSaleOnBuyFail();
    EXPECT_EQ(r.SalesShown(), 1) << "the first failure of the new day offers a sale";
    EXPECT_EQ(r.store.GetString("LastTimeReceiveQuickSale", ""), std::to_string(At("2026-03-11T00:10:00")));
    EXPECT_EQ(r.sales->listSaleRandom.size(), 3u) << "the whole rotation came back, less the one just offered";
    // Which of the four is offered depends on the shuffle, so the flags are summed: exactly one is
    // set again.
    EXPECT_EQ(r.Taken(0) + r.Taken(1) + r.Taken(2) + r.Taken(3), 1);
    for (int s : r.sales->listSaleRandom) EXPECT_EQ(r.Taken(s), 0);
}

TEST(QuickSale, LaterFailuresTheSameDayOfferASaleAboutOneTimeInTen) {
    SaleRig r;
    r.Build();
    r.sales->CheckSaleOnBuyFail();  // the day's first
    ASSERT_EQ(r.SalesShown(), 1);
    // The list is refilled with 400 copies of sale 3, which has no owned check, so neither an
    // empty rotation nor an owned offer can lower the count.
    r.sales->listSaleRandom.assign(400, 3);
    for (int i = 0; i < 400; ++i) r.sales->CheckSaleOnBuyFail();
    const int shown = r.Shown("Sale3");
    // One in ten of 400 tries is about 40, with a spread of about 6, so the limits lie four or
    // more spreads away. The day's first offer may have been sale 3 as well and add one.
    EXPECT_GT(shown, 15);
    EXPECT_LT(shown, 70);
}

TEST(QuickSale, LostRacesShowTheStarterSaleFirstThenOneReminderPerStage) {
    SaleRig r;
    r.Build();
    r.sales->CheckSaleAfterLoss("LoseSaleCheckTimerRun3");
    EXPECT_EQ(r.Shown("Sale4"), 1);
    EXPECT_EQ(r.SalesShown(), 1);
    EXPECT_EQ(r.Reminders(), 0);
    // The stage stays unmarked, so the next loss on the same stage can still bring its reminder.
    EXPECT_EQ(r.store.GetInt("LoseSaleCheckTimerRun3", 0), 0) << "the first loss marks no stage";
    EXPECT_EQ(r.store.GetInt("LostCount", 0), 1);

    r.sales->CheckSaleAfterLoss("LoseSaleCheckTimerRun3");
    EXPECT_EQ(r.Reminders(), 1);
    EXPECT_EQ(r.store.GetInt("LoseSaleCheckTimerRun3", 0), 1);
    r.sales->CheckSaleAfterLoss("LoseSaleCheckTimerRun3");
    EXPECT_EQ(r.Reminders(), 1) << "a marked stage shows nothing more";
    // The mark belongs to the key passed in, so a loss on another stage gets a reminder of its
    // own.
    r.sales->CheckSaleAfterLoss("LoseSaleCheckRivalRun0");
    EXPECT_EQ(r.Reminders(), 2);
    EXPECT_EQ(r.SalesShown(), 1);
    // All four losses are counted, the one that showed nothing included.
    EXPECT_EQ(r.store.GetInt("LostCount", 0), 4);
}

class NoticeTest : public RoomFixture {
protected:
    QuickSaleControl* sales = nullptr;
    CanvasComponentList* hub = nullptr;
    AdsControl* ads = nullptr;

    void Build(std::vector<int> rotation = {0, 1, 2, 3}) {
        BuildRoom([&] {
            hub = canvas->AddComponent<CanvasComponentList>();
            hub->canvas = canvas;
            SceneObject* managers = engine.CreateRoot("SaleManagers");
            sales = managers->AddChild("QuickSale")->AddComponent<QuickSaleControl>();
            sales->listSaleRandom = std::move(rotation);
            for (int i = 0; i < 5; ++i) sales->sale.push_back({"Sale" + std::to_string(i), [](SceneObject&) {}});
            hub->sale = sales;
            ads = managers->AddChild("AdsControl")->AddComponent<AdsControl>();
            auto* mediation = managers->AddChild("Mediation")->AddComponent<PaysAtOnce>();
            // The ad request and its reward form a loop: the game master holds the mediation,
            // which hands the reward back to this ads control.
            mediation->ads = ads;
            hub->ads = ads;
            gm->maxAds = mediation;
            gm->ads = ads;
            buffs->adsControl = ads;
        });
        Frames(1);
    }
};

TEST_F(NoticeTest, TheNoticeShowsWhatTheGoldAdPays) {
    // The stage number picks the lap row, so it must be stored before the room is built.
    store.SetInt("PVE Rival Stage", 2);  // the fixture's row 2 pays 20 gold a lap
    Build();
    ASSERT_EQ(gm->currentRunnningMachine->Row(2)->goldReward, 20);
    ads->CallShowRewardAds(1);  // double gold for an ad
    Frames(1);
    player->buffGold = 1.25f;
    ASSERT_EQ(buffs->goldMulti, 2);
    SceneObject* notice = nullptr;
    Text* label = nullptr;
    engine.Build([&] {
        notice = canvas->AddChild("Notice");
        auto* n = notice->AddComponent<NoticeControl>();
        label = notice->AddChild("Coin")->AddComponent<Text>();
        n->coinText = label;
    });
    Frames(1);
    // A lap is worth 20 gold, times the 1.25 buff, times 2 from the ad, which makes 50; the notice
    // offers five times that, 250.
    EXPECT_EQ(label->text, "+250");
    const int before = store.GetInt("GoldCoin", 0);
    notice->GetComponent<NoticeControl>()->WatchAds();
    EXPECT_EQ(store.GetInt("GoldCoin", 0) - before, 250);

    // The steps last a full second each, 200 in all, enough to outlast the boost. The label has to
    // follow the multiplier down while the notice stays open: 20 times 1.25 times 5 is 125.
    for (int i = 0; i < 200; ++i) engine.Step(1.0f);  // the boost runs out while the notice is open
    ASSERT_EQ(buffs->goldMulti, 1);
    EXPECT_EQ(label->text, "+125");
}

TEST_F(NoticeTest, TheNoticesCloseRunsTheBuyFailureCheck) {
    // The only sale in the rotation is 2, and a first failure offers a sale for certain, so the
    // result does not hang on the one in ten chance.
    Build({2});
    SceneObject* notice = nullptr;
    engine.Build([&] { notice = canvas->AddChild("Notice"); notice->AddComponent<NoticeControl>(); });
    Frames(1);
    notice->GetComponent<NoticeControl>()->CallSaleCheck();
    EXPECT_EQ(LiveChildren(*canvas, "Sale2"), 1);
}

}  // namespace
}  // namespace zt::test
