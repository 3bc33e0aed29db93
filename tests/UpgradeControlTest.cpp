/*
 * Pins the price curve of UpgradeControl::GetCost and the behaviour of the upgrade window that
 * charges it. The price tests call the static function directly and scale its multiplier to whole
 * gold. The window tests go through UpgradeWindowTest, whose Open must run before `up` and
 * `window` can be used. After that, presses and frames drive the window, while gold and levels
 * live in the shared store, so a test can change them behind the window's back and watch when it
 * notices.
 */
#include <climits>
#include <limits>

#include "content/UpgradeWindow.hpp"
#include "core/SafeMath.hpp"
#include "core/UpgradeControl.hpp"
#include "platform/analytics/FakeAnalytics.hpp"
#include "tests/support/LayoutFixture.hpp"
#include "tests/support/RoomFixture.hpp"

namespace zt::test {
namespace {

// GetCost returns a multiplier, and the truncation to whole gold comes last. At level 1 the table
// below wants 109 here and 219 for crit, so crit is truncated from its own product and is not
// twice the speed price, which would be 218.
int SpeedPrice(float level, float buffCost = 0) { return TruncToInt(100.0f * UpgradeControl::GetCost(level, buffCost)); }
int CritPrice(float level, float buffCost = 0) { return TruncToInt(200.0f * UpgradeControl::GetCost(level, buffCost)); }

TEST(UpgradePrice, FollowsThePriceTable) {
    struct Row {
        float level;
        int speed, crit;
    };
    for (Row r : {Row{0, 100, 200}, Row{1, 109, 219}, Row{2, 119, 239}, Row{5, 153, 306}, Row{10, 226, 452},
                  Row{20, 456, 913}}) {
        EXPECT_EQ(SpeedPrice(r.level), r.speed) << "level " << r.level;
        EXPECT_EQ(CritPrice(r.level), r.crit) << "level " << r.level;
    }
}

TEST(UpgradePrice, CostReductionLowersThePriceBeforeTruncation) {
    // The full price at level 10 is a little over 226; ten percent off leaves about 203.4, which
    // truncates to 203.
    EXPECT_EQ(SpeedPrice(10, 10), 203);
    // 131 lies past the branch at 130, so the reduction is checked on both formulas.
    for (float level : {0.0f, 3.0f, 10.0f, 40.0f, 131.0f}) {
        const float full = UpgradeControl::GetCost(level, 0);
        EXPECT_FLOAT_EQ(UpgradeControl::GetCost(level, 10), full - full * 10 / 100) << level;
    }
}

TEST(UpgradePrice, BranchesMeetAt130AndHugeLevelsSaturate) {
    const float below = UpgradeControl::GetCost(130, 0);
    const float above = UpgradeControl::GetCost(131, 0);
    EXPECT_GT(above, below);
    EXPECT_LT(above / below, 1.1f);  // the exponent grows by less than one level
    // The product no longer fits an int here. Casting such a float directly is undefined
    // behaviour, so TruncToInt has to stop at INT_MAX.
    EXPECT_EQ(SpeedPrice(1e6f), INT_MAX);
    EXPECT_EQ(CritPrice(1e6f), INT_MAX);
}

TEST(UpgradePrice, BadLevelsAndReductionsNeverPriceBelowTheirRule) {
    // Out-of-rule inputs (a hand-edited save, a broken reduction) must not make a level free.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        float level, buffCost;
        int speed;
    };
    // Negative and NaN levels cost the same as level 0, and an infinite level stays at the maximum
    // even at half price. A NaN or negative reduction counts as none, and one of 150 is held to
    // the price at 99.
    for (Row r : {Row{-1, 0, 100}, Row{-1e9f, 0, 100}, Row{nan, 0, 100}, Row{inf, 0, INT_MAX}, Row{inf, 50, INT_MAX},
                  Row{0, nan, 100}, Row{0, -20, 100}, Row{10, 150, SpeedPrice(10, 99)}}) {
        EXPECT_EQ(SpeedPrice(r.level, r.buffCost), r.speed) << r.level << " / " << r.buffCost;
    }
    // The row with 150 is only compared with the price at 99, so this bounds that price itself: 1%
    // of about 226 truncates to 2, not below zero.
    EXPECT_GE(SpeedPrice(10, 99), 0);
}

TEST(UpgradePrice, WritesThreeDiagnosticLines) {
    std::vector<std::string> lines;
    Logger log;
    // The sink keeps a reference to `lines`, which is declared before the logger and therefore
    // outlives it.
    log.SetSink([&](bool, const std::string& l) { lines.push_back(l); });
    UpgradeControl::GetCost(0, 10, &log);
    UpgradeControl::GetCost(200, 0, &log);
    ASSERT_EQ(lines.size(), 6u);
    // The reduction of 10 was passed in, yet the first line still shows 1: it logs the cost before
    // the reduction, and the third line logs the part taken off, 1 * 10 / 100.
    EXPECT_EQ(lines[0], "GetCostLess0: 1");
    EXPECT_EQ(lines[1], "BuffCost:10");
    EXPECT_EQ(lines[2], "ReduceCost:0.1");
    // rfind with position 0 is a prefix test, so the number after the label is left open.
    EXPECT_EQ(lines[3].rfind("GetCostMore200: ", 0), 0u) << lines[3];
    EXPECT_EQ(lines[4], "BuffCost:0");
    EXPECT_EQ(lines[5], "ReduceCost:0");
}

class UpgradeWindowTest : public RoomFixture {
protected:
    FakeAnalytics analytics;
    // Both pointers are null until Open has run, and the fixture does not own what they point to.
    UpgradeControl* up = nullptr;
    SceneObject* window = nullptr;

    // Gold and analytics are set up first, so the window's first prices and colours are already
    // built from them. The ASSERT at the end leaves only this function; a calling test carries on
    // after it fails.
    void Open(int gold) {
        store.SetInt("GoldCoin", gold);
        engine.Provide<AnalyticsService>(&analytics);
        BuildRoom();
        Frames(1);
        window = engine.Instantiate(MakeUpgradeWindow(test::ShippedLayouts(), nullptr, canvas), *canvas);
        up = window->GetComponent<UpgradeControl>();
        ASSERT_NE(up, nullptr);
    }
    Color ButtonColor(const Ref<Button>& b) const { return b->gameObject().GetComponent<Image>()->color; }
    // Compares with the colour the window itself carries, so a restyled layout does not break
    // these tests.
    bool IsAfford(const Ref<Button>& b) const { return ButtonColor(b) == up->affordColor->color; }
    bool IsShort(const Ref<Button>& b) const { return ButtonColor(b) == up->notEnoughMoneyColor->color; }
    int WarningCount() const { return LiveChildren(*canvas, "WarningMoney"); }
};

TEST_F(UpgradeWindowTest, FreshPlayerSeesFirstLevelsAndPrices) {
    Open(0);
    EXPECT_EQ(up->speedCostValue, 100);
    EXPECT_EQ(up->accerCostValue, 100);
    EXPECT_EQ(up->critCostValue, 200);
    EXPECT_EQ(up->speedCost->text, "100");
    EXPECT_EQ(up->critCost->text, "200");
    for (const Ref<Text>* t : {&up->speedTitle, &up->accerTitle, &up->critTitle}) {
        const std::string& s = (*t)->text;
        ASSERT_GE(s.size(), 7u);
        // The suffix is exactly seven characters long, which holds only for one-digit levels. A
        // stored level of 0 is displayed as 1.
        EXPECT_EQ(s.substr(s.size() - 7), " - Lv.1") << s;
    }
    EXPECT_EQ(up->oldSpeed->text, "5.0 m/s");
    EXPECT_EQ(up->newSpeed->text, "5.2 m/s");
    EXPECT_EQ(up->oldAccer->text, "2.5 m/s²");
    EXPECT_EQ(up->newAccer->text, "2.6 m/s²");
    EXPECT_EQ(up->oldCrit->text, "1.0%");
    EXPECT_EQ(up->newCrit->text, "1.1%");
}

TEST_F(UpgradeWindowTest, BuyingWithExactGoldPaysRaisesAndRefreshes) {
    Open(100);
    // Gold equal to the price is enough; the comparison includes the boundary.
    ASSERT_TRUE(engine.Press(*up->speedButton.Get()));
    // The default of -1 separates a stored 0 from a key that was not written.
    EXPECT_EQ(store.GetInt("GoldCoin", -1), 0);
    EXPECT_FLOAT_EQ(store.GetFloat("MaxSpeed Bonus", -1), 1);
    EXPECT_EQ(store.GetInt("StatUpgradeCount", -1), 1);
    EXPECT_EQ(up->speedCostValue, 109);
    EXPECT_EQ(up->speedCost->text, "109");
    EXPECT_FLOAT_EQ(player->maxSpeed, 5.2f);
    EXPECT_EQ(up->speedTitle->text.substr(up->speedTitle->text.size() - 7), " - Lv.2");
    EXPECT_EQ(gm->goldCoin, 0);
    EXPECT_EQ(analytics.TakeEvents(), std::vector<std::string>{"Upgrade_MaxSpeed"});
    EXPECT_EQ(WarningCount(), 0);
    // The effect sits on the row's panel for one second.
    SceneObject* panel = up->speedButton->gameObject().Parent();
    ASSERT_NE(panel->Find("UpgradeFx"), nullptr);
    // Sixty frames make a second; the two extra keep the check clear of the boundary.
    Frames(62);
    EXPECT_EQ(panel->Find("UpgradeFx"), nullptr);
}

TEST_F(UpgradeWindowTest, EachUpgradeRaisesItsOwnKeyAndEvent) {
    Open(1000);
    engine.Press(*up->accerButton.Get());
    engine.Press(*up->critButton.Get());
    EXPECT_FLOAT_EQ(store.GetFloat("Acceleration Bonus", -1), 1);
    EXPECT_FLOAT_EQ(store.GetFloat("CritRate Bonus", -1), 1);
    // The untouched stat still returns the default, so neither purchase wrote to the speed key.
    EXPECT_FLOAT_EQ(store.GetFloat("MaxSpeed Bonus", -1), -1);
    EXPECT_EQ(store.GetInt("GoldCoin", -1), 1000 - 100 - 200);
    EXPECT_EQ(store.GetInt("StatUpgradeCount", -1), 2);
    EXPECT_EQ(analytics.TakeEvents(), (std::vector<std::string>{"Upgrade_Acceleration", "Upgrade_CritSpeed"}));
    EXPECT_EQ(up->critCostValue, 219);
}

TEST_F(UpgradeWindowTest, ShortGoldOnlyShowsTheWarning) {
    Open(99);
    ASSERT_TRUE(engine.Press(*up->speedButton.Get()));  // pressable although short
    EXPECT_EQ(WarningCount(), 1);
    EXPECT_EQ(store.GetInt("GoldCoin", -1), 99);
    // Checks that the key is absent, since a refused purchase must not even store a zero.
    EXPECT_FALSE(store.Contains("MaxSpeed Bonus"));
    EXPECT_FALSE(store.Contains("StatUpgradeCount"));
    EXPECT_EQ(up->speedCostValue, 100);
    EXPECT_TRUE(analytics.TakeEvents().empty());
}

TEST_F(UpgradeWindowTest, CorruptStoredLevelsAreNotFree) {
    for (float bad : {-3.0f, std::numeric_limits<float>::quiet_NaN()}) {
        store.SetFloat("MaxSpeed Bonus", bad);
        store.SetFloat("CritRate Bonus", bad);
        // The first pass stores the bad levels before the window exists; the second changes them
        // under an open window, which is why Refresh follows. Gold stays at 0, so each press is
        // refused and adds one warning, two in total.
        if (!up) Open(0);
        up->Refresh();
        EXPECT_EQ(up->speedCostValue, 100) << bad;
        EXPECT_EQ(up->critCostValue, 200) << bad;
        ASSERT_TRUE(engine.Press(*up->speedButton.Get()));
        EXPECT_EQ(store.GetInt("GoldCoin", -1), 0) << bad;
        EXPECT_FALSE(store.Contains("StatUpgradeCount")) << bad;
    }
    EXPECT_EQ(WarningCount(), 2);
}

TEST_F(UpgradeWindowTest, HidingEndsTheChecksAndTheEffects) {
    Open(100);
    ASSERT_TRUE(engine.Press(*up->speedButton.Get()));
    SceneObject* panel = up->speedButton->gameObject().Parent();
    ASSERT_NE(panel->Find("UpgradeFx"), nullptr);
    Frames(10);
    window->SetActive(false);  // before the effect's second is up
    Frames(1);
    window->SetActive(true);
    Frames(1);
    // Only twelve frames have passed since the purchase, so the effect's own timer cannot have
    // removed it; hiding the window did.
    EXPECT_EQ(panel->Find("UpgradeFx"), nullptr);

    // A purchase on a hidden window (a bound operation run by a tool) starts no check.
    store.SetInt("GoldCoin", 500);
    up->Refresh();
    window->SetActive(false);
    // Called directly because the window is hidden. It costs 100 and leaves 400, still enough for
    // the speed row at 109, so the colour is right until the gold is cleared below.
    up->UpgradeAcceleration();
    EXPECT_TRUE(IsAfford(up->speedButton));
    store.SetInt("GoldCoin", 0);
    Frames(60);
    EXPECT_TRUE(IsAfford(up->speedButton));
}

TEST_F(UpgradeWindowTest, AffordabilityFollowsGoldEveryHalfSecondWhileShown) {
    Open(150);
    EXPECT_TRUE(IsAfford(up->speedButton));
    EXPECT_TRUE(IsAfford(up->accerButton));
    EXPECT_TRUE(IsShort(up->critButton));
    store.SetInt("GoldCoin", 250);  // a lap pays while the window is open
    // 25 frames are about 0.42 s, short of the half-second check; the six that follow bring it to
    // about 0.52 s.
    Frames(25);
    EXPECT_TRUE(IsShort(up->critButton));
    Frames(6);
    EXPECT_TRUE(IsAfford(up->critButton));
    // Hidden: no more checks.
    window->SetActive(false);
    store.SetInt("GoldCoin", 0);
    Frames(60);
    EXPECT_TRUE(IsAfford(up->speedButton));
    // Shown again: rebuilt at once.
    window->SetActive(true);
    // No frame runs in between, so the repaint has to happen during activation itself.
    EXPECT_TRUE(IsShort(up->speedButton));
}

}  // namespace
}  // namespace zt::test
