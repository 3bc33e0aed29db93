/*
 * Exercises the shop's two ways of paying: diamonds exchanged for gold, and products bought
 * through a simulated store. The fixture wires the shop, the ads component and the boost and
 * window bars into one room, and the tests act on these directly and read the results from the
 * shared save store. An exchange pays within the call, while its labels catch up on the next
 * frame. A store purchase grants nothing until its answer has been given and a further frame has
 * run. Build must therefore come first, and state changed afterwards needs a frame before labels
 * or grants are checked.
 */
#include "ads/AdsControl.hpp"
#include "content/BoostBar.hpp"
#include "content/WindowBar.hpp"
#include "core/AdMediation.hpp"
#include "core/SaveKeys.hpp"
#include "platform/store/SimulatedStore.hpp"
#include "retention/ShopControl.hpp"
#include "tests/support/RoomFixture.hpp"

namespace zt::test {
namespace {

// Stands in for the ad service so that the room can run without one. The empty overrides swallow
// the calls; hiding the banner is counted because the ad-removal test needs to see that it
// happened.
class NoMediation : public AdMediation {
    ZT_COMPONENT(NoMediation)
public:
    int bannersHidden = 0;
    void CallRewardVideo() override {}
    void ResetTimeDelayAds() override {}
    void ResetTimeDelayAds(int) override {}
    void CheckAndShowInter() override {}
    void LevelShowCMP() override {}
    void HideBanner() override { ++bannersHidden; }
    void ShowBanner() override {}
};

class ShopControlTest : public RoomFixture {
protected:
    // The store hands its answers to engine.Post instead of calling back directly, which is why
    // tests step a frame between Answer and the check. The engine is inherited, so it already
    // exists when this member is initialised.
    SimulatedStore storeService{[this](std::function<void()> fn) { engine.Post(std::move(fn)); }};
    // Product ids in the order the store asked about them, which shows what a purchase requested
    // even when it is later declined.
    std::vector<std::string> asked;
    AdsControl* ads = nullptr;
    ShopControl* shop = nullptr;
    NoMediation* mediation = nullptr;
    CanvasComponentList* hub = nullptr;
    SceneObject* tabA = nullptr;
    SceneObject* tabB = nullptr;
    // Index i is the label of charge index i, so labels[1] shows what GetCoinEarnFromCharge(1)
    // returns.
    Text* labels[4] = {};

    // Wires everything inside the BuildRoom callback, where canvas, gm and buffs can be used, then
    // runs one frame so that the components have started before a test touches them.
    void Build() {
        engine.Provide<SimulatedStore>(&storeService);
        // Returning true leaves the purchase open until the test calls Answer.
        storeService.SetAsker([this](const std::string& product) {
            asked.push_back(product);
            return true;
        });
        BuildRoom([&] {
            SceneObject* managers = engine.CreateRoot("ShopManagers");
            ads = managers->AddChild("AdsControl")->AddComponent<AdsControl>();
            mediation = managers->AddChild("Mediation")->AddComponent<NoMediation>();
            hub = canvas->AddComponent<CanvasComponentList>();
            hub->canvas = canvas;
            hub->notEnoughWarningDiamond = {"NoDiamonds", [](SceneObject&) {}};
            hub->ads = ads;
            gm->maxAds = mediation;
            gm->ads = ads;
            buffs->adsControl = ads;
            const BoostBarParts parts = BuildBoostBar(canvas, buffs, ads, content.layouts);
            const WindowBarParts bar = BuildWindowBar(canvas, content.layouts, ads);
            gm->windowSetButton = bar.control;
            gm->autorun = parts.autorun;
            hub->adsPanelNotice = parts.adsPanelNotice;
            SceneObject* root = canvas->AddChild("Shop");
            shop = root->AddComponent<ShopControl>();
            tabA = root->AddChild("TabA");
            tabB = root->AddChild("TabB");
            shop->tabs = {tabA, tabB};
            for (int i = 0; i < 2; ++i) shop->tabsText.push_back(root->AddChild("Caption")->AddComponent<Text>());
            // The loop variable is a reference to the pointer, so the assignment fills the
            // fixture's array as well as the shop's list.
            for (Text*& l : labels) {
                l = root->AddChild("Label")->AddComponent<Text>();
                shop->goldCoinChargeDes.push_back(l);
            }
            // The second tab is chosen on purpose: a shop that ignored startTab and opened its
            // first page would be noticed.
            shop->startTab = 1;
        });
        Frames(1);
    }
    // The case of the design: stage 2, row gold 3, multiplier 2, gold bonus 1.5.
    void ShopCase() {
        // The row index has to equal the stage saved on the next line. Together the values make 3
        // * 2 * 1.5 = 9, the factor behind the amounts the tests expect: 450 is 50 * 9 and 45 is 5
        // * 9.
        content.runningMachine.runningData[2].goldReward = 3;
        store.Set(keys::PveRivalStage, 2);
        buffs->goldMulti = 2;
        player->buffGold = 1.5f;
    }
    int Gold() { return store.Get(keys::GoldCoin); }
    int Diamonds() { return store.Get(keys::Diamond); }
};

TEST_F(ShopControlTest, ExchangePaysWhatItsLabelShowsAndFollowsTheMultipliers) {
    Build();
    ShopCase();
    Frames(1);
    EXPECT_EQ(shop->GetCoinEarnFromCharge(1), 450);
    // The second line of the label is the bonus, 10 percent of 450, and the payment for 500
    // diamonds below is the sum, 495.
    EXPECT_EQ(labels[1]->text, "450\n+45");
    EXPECT_EQ(shop->GetCoinEarnFromCharge(3), 5 * 3 * 2 * 3 / 2);  // the gold of reward index 8, multiplied

    // Exactly the price, so this also shows that a balance equal to the cost is enough.
    store.Set(keys::Diamond, 500);
    const int before = Gold();
    shop->BuyCoin(500);
    EXPECT_EQ(Gold() - before, 495);
    EXPECT_EQ(Diamonds(), 0);

    // A boost starting while the shop is open: label and payment move together.
    buffs->goldMulti = 4;
    Frames(1);
    // Doubling the multiplier from 2 to 4 doubles both parts, 900 and 90, and the payment that
    // follows is 990.
    EXPECT_EQ(labels[1]->text, "900\n+90");
    store.Set(keys::Diamond, 500);
    const int again = Gold();
    shop->BuyCoin(500);
    EXPECT_EQ(Gold() - again, 990);
}

// The cost picks which of the three values is paid and its bonus: 100 takes v0 as it is, 500 adds
// a tenth to v1, 1000 adds a fifth to v2. Fractions are dropped: 9 gains 0.9 and stays 9, while 12
// gains 2.4 and becomes 14. Any other cost in the table gives -1, which means no grant.
TEST(ExchangeGoldTable, BonusesTruncateAndUnknownAmountsHaveNoGrant) {
    struct Case {
        int cost, v0, v1, v2, gold;
    } const cases[] = {
        {100, 7, 0, 0, 7}, {500, 0, 450, 0, 495}, {500, 0, 9, 0, 9}, {1000, 0, 0, 12, 14}, {250, 1, 2, 3, -1}, {0, 1, 2, 3, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(ExchangeGold(c.cost, c.v0, c.v1, c.v2), c.gold) << c.cost << " " << c.v2;
}

TEST_F(ShopControlTest, ExchangeRefusesShortDiamondsAndUnknownAmountsWithoutTakingAny) {
    Build();
    ShopCase();
    // One diamond short of the cheapest exchange in the table.
    store.Set(keys::Diamond, 99);
    const int gold = Gold();
    shop->BuyCoin(100);
    EXPECT_EQ(Diamonds(), 99);
    EXPECT_EQ(Gold(), gold);
    EXPECT_EQ(LiveChildren(*canvas, "NoDiamonds"), 1);

    store.Set(keys::Diamond, 5000);
    shop->BuyCoin(250);
    EXPECT_EQ(Diamonds(), 5000);
    EXPECT_EQ(Gold(), gold);
    // Still the one warning from the first refusal: an unknown amount is turned down silently,
    // since the balance was not the problem.
    EXPECT_EQ(LiveChildren(*canvas, "NoDiamonds"), 1);
}

TEST_F(ShopControlTest, StartsOnItsStartTabAndIgnoresTabsItDoesNotHave) {
    Build();
    EXPECT_FALSE(tabA->ActiveSelf());
    EXPECT_TRUE(tabB->ActiveSelf());
    EXPECT_EQ(shop->tabsText[1]->color, shop->onColor);
    EXPECT_EQ(shop->tabsText[0]->color, shop->offColor);
    logLines.clear();
    // The two values sit just outside the valid indices 0 and 1, and each refusal logs one line.
    for (int bad : {-1, 2}) shop->ChangeTab(bad);
    EXPECT_TRUE(tabB->ActiveSelf());
    EXPECT_FALSE(tabA->ActiveSelf());
    EXPECT_EQ(logLines.size(), 2u);
}

TEST_F(ShopControlTest, DiamondPackDuringAnAutorunBoostStopsItAndKeepsAutorunForGood) {
    Build();
    ads->CallAutorun(100);
    for (int i = 0; i < 60 * 3; ++i) engine.Step(kStep);
    const float left = store.Get(keys::AutorunAdsTime);
    // Plenty of time must remain here, otherwise the standstill checked below could simply be a
    // countdown that had run out.
    ASSERT_GT(left, 90.0f);
    ads->Buy_Diamond_Pack();
    for (const auto* key : {&keys::DiamondPack, &keys::X4Boost, &keys::RemoveAds, &keys::AutorunUnlocked})
        EXPECT_EQ(store.Get(*key), 1) << key->name;
    EXPECT_EQ(store.Get(keys::StarterPack), 0);
    EXPECT_EQ(mediation->bannersHidden, 1);
    for (int i = 0; i < 60 * 5; ++i) engine.Step(kStep);
    // Five more seconds' worth of frames leave the saved time untouched, so owning autorun has
    // ended the countdown and not merely hidden it.
    EXPECT_FLOAT_EQ(store.Get(keys::AutorunAdsTime), left);
    EXPECT_TRUE(gm->autorun->autorunToggle);
    // A later boost start goes straight to the owned state.
    ads->CallAutorun(180);
    Frames(2);
    EXPECT_FLOAT_EQ(store.Get(keys::AutorunAdsTime), left);
    EXPECT_TRUE(gm->autorun->autorunToggle);
}

TEST_F(ShopControlTest, StarterPackShowsTheAutorunToggleAtOnce) {
    Build();
    Button* toggle = gm->autorun->autoRunButton.Get();
    ASSERT_NE(toggle, nullptr);
    ASSERT_FALSE(toggle->gameObject().ActiveInHierarchy()) << "the ad offer stands in its place at first";
    ads->Buy_Starter_Pack();
    Frames(1);
    EXPECT_TRUE(toggle->gameObject().ActiveInHierarchy());
    EXPECT_FALSE(ads->autoRunAdsPanel->ActiveSelf());
    EXPECT_TRUE(gm->autorun->autorunToggle);
}

TEST_F(ShopControlTest, SilverBoostTwiceStaysOneContribution) {
    Build();
    ads->Buy_Silver_Boost();
    const int once = buffs->goldMulti;
    ads->Buy_Silver_Boost();
    EXPECT_EQ(store.Get(keys::X2Boost), 1);
    EXPECT_EQ(store.Get(keys::SilverBoost), 1);
    EXPECT_EQ(buffs->goldMulti, once);
    // Without this, the equality above would also hold if the boost had never raised the
    // multiplier at all.
    EXPECT_GE(once, 2);
}

TEST_F(ShopControlTest, StoreGrantsOnlyAConfirmedPurchase) {
    Build();
    shop->Purchase(ShopControl::kSilverBoost);
    ASSERT_EQ(asked, std::vector<std::string>{"ShopSilverBoost"});
    storeService.Answer(false);
    Frames(1);
    EXPECT_EQ(store.Get(keys::SilverBoost), 0);
    EXPECT_EQ(store.Get(keys::X2Boost), 0);

    // The next purchase fails by itself, so no Answer call follows.
    storeService.SetNext(SimulatedStore::Next::Fail);
    shop->Purchase(ShopControl::kSetHarle);
    Frames(1);
    EXPECT_EQ(store.Get(keys::SetHarleMoonlightOwned), 0);
    EXPECT_EQ(store.GetInt("HeadbandUnlocked", 0), 0);

    shop->Purchase(ShopControl::kSetHarle);
    EXPECT_EQ(store.Get(keys::SetHarleMoonlightOwned), 0);  // nothing before the answer
    storeService.Answer(true);
    EXPECT_EQ(store.Get(keys::SetHarleMoonlightOwned), 0);  // the answer arrives on the next frame
    Frames(1);
    EXPECT_EQ(store.Get(keys::SetHarleMoonlightOwned), 1);
    for (const char* item : {"HeadbandUnlocked", "Star StrikeUnlocked", "SchoolgirlUnlocked", "Moon LightUnlocked"})
        EXPECT_EQ(store.GetInt(item, 0), 1) << item;
    // An item outside this set, to show that the grant unlocks no more than it should.
    EXPECT_EQ(store.GetInt("Pointed hatUnlocked", 0), 0);
    // The shop opened on tab B, so by now it has moved to its first tab.
    EXPECT_TRUE(tabA->ActiveSelf());

    store.Set(keys::Diamond, 10);
    shop->PurchaseDiamond(500);
    storeService.Answer(true);
    Frames(1);
    EXPECT_EQ(Diamonds(), 510);
}

}  // namespace
}  // namespace zt::test
