/*
 * Runs the shop window: its tabs, its gold prices and what its offers give. Purchase and
 * PurchaseDiamond pair a store product with a grant and send both through Buy to PayThenGrant,
 * while BuyCoin spends diamonds the player already holds and does not involve the store. The gold
 * labels and BuyCoin both start from GetCoinEarnFromCharge, so the figures shown and the gold paid
 * follow the same game state.
 */
#include "retention/ShopControl.hpp"

#include "ads/AdsControl.hpp"
#include "core/BuffControl.hpp"
#include "core/CanvasComponentList.hpp"
#include "core/GameMaster.hpp"
#include "core/PlayerController.hpp"
#include "core/RunningMachine.hpp"
#include "core/SafeMath.hpp"
#include "core/SaveKeys.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "retention/StorePurchase.hpp"

namespace zt {

// The diamond cost picks the value and its bonus: none at 100, a tenth at 500, a fifth at 1000. A
// value1 of 505 gives 505 + 50 = 555, as the integer division drops the remainder. Any other cost
// gives -1, which BuyCoin reads as a refusal, so a real amount must not be negative.
int ExchangeGold(int diamondCost, int value0, int value1, int value2) {
    switch (diamondCost) {
        case 100: return value0;
        case 500: return SatAdd(value1, value1 / 10);
        case 1000: return SatAdd(value2, value2 / 5);
        default: return -1;
    }
}

AdsControl* ShopControl::Ads() const { return AdsControl::myInstance(engine()); }

void ShopControl::Start() {
    ChangeTab(startTab);
    FillLabels();
}

// The amounts depend on the machine, the rival stage and the buffs, which can change while the
// shop is open, so they are worked out again each frame.
void ShopControl::Update() { FillLabels(); }

void ShopControl::FillLabels() {
    const std::array<int, 4> values{GetCoinEarnFromCharge(0), GetCoinEarnFromCharge(1), GetCoinEarnFromCharge(2),
                                    GetCoinEarnFromCharge(3)};
    // Keeps the per-frame call cheap: the texts are built and assigned only when one of the four
    // amounts has changed.
    if (values == shown_) return;
    shown_ = values;
    GameMaster* gm = GameMaster::myInstance(engine());
    auto num = [gm](int v) { return gm ? gm->FromNumberToMore(v) : std::to_string(v); };
    // The second lines repeat the tenth and the fifth that ExchangeGold adds, so both places must
    // change together. A base of 500 in the second label comes with a bonus of 50, and BuyCoin
    // pays 550.
    const std::string texts[4] = {num(values[0]), num(values[1]) + "\n+" + num(values[1] / 10),
                                  num(values[2]) + "\n+" + num(values[2] / 5), num(values[3])};
    for (size_t i = 0; i < goldCoinChargeDes.size() && i < 4; ++i)
        if (Text* t = goldCoinChargeDes[i].Get()) t->text = texts[i];
}

void ShopControl::ChangeTab(int index) {
    if (index < 0 || index >= static_cast<int>(tabs.size())) {
        LogError("shop has no tab " + std::to_string(index) + "; tabs left as they are");
        return;
    }
    // All pages go off before one goes on, so it does not matter which page was open before.
    for (const Ref<SceneObject>& page : tabs)
        if (SceneObject* o = page.Get()) o->SetActive(false);
    if (SceneObject* o = tabs[static_cast<size_t>(index)].Get()) o->SetActive(true);
    for (const Ref<Text>& caption : tabsText)
        if (Text* t = caption.Get()) t->color = offColor;
    // There may be fewer captions than pages; the page then still opens, with no caption
    // highlighted.
    if (index < static_cast<int>(tabsText.size()))
        if (Text* t = tabsText[static_cast<size_t>(index)].Get()) t->color = onColor;
}

void ShopControl::Buy_Silver_Boost() {
    if (AdsControl* ads = Ads()) ads->Buy_Silver_Boost();
}
void ShopControl::Buy_Gold_Boost() {
    if (AdsControl* ads = Ads()) ads->Buy_Gold_Boost();
}
void ShopControl::Buy_Starter_Pack() {
    if (AdsControl* ads = Ads()) ads->Buy_Starter_Pack();
}
void ShopControl::Buy_Diamond_Pack() {
    if (AdsControl* ads = Ads()) ads->Buy_Diamond_Pack();
}
void ShopControl::Buy_Diamond(int number) {
    if (AdsControl* ads = Ads()) ads->BuyDiamond(number);
}

// Multiplies the goldReward of the row for the saved rival stage by the factor of the charge, then
// by the two gold buffs. A reward of 20 at index 1 with goldMulti 2 and buffGold 1.5 gives 20 * 50
// * 2 * 1.5 = 3000. No machine or no matching row gives 0, and an index outside 1 to 3 uses the
// factor 10.
int ShopControl::GetCoinEarnFromCharge(int index) const {
    int k = 10;
    switch (index) {
        case 1: k = 50; break;
        case 2: k = 100; break;
        case 3: k = 5; break;
        default: break;
    }
    const GameMaster* gm = GameMaster::myInstance(engine());
    if (!gm) return 0;
    int g = 0;
    if (gm->currentRunnningMachine) {
        PrefStore& p = engine().Require<PrefStore>();
        if (const RunningMachineStat* row = gm->currentRunnningMachine->Row(p.Get(keys::PveRivalStage)))
            g = row->goldReward;
    }
    const int m = gm->buffControl ? gm->buffControl->goldMulti : 1;
    const float b = gm->player ? gm->player->buffGold : 1.0f;
    // Saturating, so a very large reward stops at the integer limit instead of wrapping to a
    // negative amount, which BuyCoin would take for an unknown price.
    const int product = SatMul(SatMul(g, k), m);
    return TruncToInt(static_cast<double>(b * static_cast<float>(product)));
}

// Price, balance and game master are all checked before anything is taken, so each early return
// leaves the diamonds as they were. A balance equal to the cost is enough.
void ShopControl::BuyCoin(int diamondCost) {
    const int gold =
        ExchangeGold(diamondCost, GetCoinEarnFromCharge(0), GetCoinEarnFromCharge(1), GetCoinEarnFromCharge(2));
    if (gold < 0) {
        LogError("no gold exchange for " + std::to_string(diamondCost) + " diamonds; nothing taken");
        return;
    }
    PrefStore& p = engine().Require<PrefStore>();
    CanvasComponentList* hub = CanvasComponentList::myInstance(engine());
    if (p.Get(keys::Diamond) < diamondCost) {
        if (hub && hub->notEnoughWarningDiamond && hub->canvas)
            engine().Instantiate(hub->notEnoughWarningDiamond, *hub->canvas.Get());
        return;
    }
    GameMaster* gm = GameMaster::myInstance(engine());
    if (!gm) return;
    // The cost is a negative addition. The gold paid next already includes the exchange bonus and
    // the buffs.
    gm->AddPrefAValue(keys::Diamond.name, -diamondCost);
    gm->RewardFixed(gold, 0);
    if (hub) hub->CallReceiveGoldFX();
}

// Gives the set without asking for payment; Purchase passes it on as a grant. Each key is the
// item's name followed by "Unlocked", spaces included, as in "Pointed hatUnlocked", so respelling
// an entry here would write a different key.
void ShopControl::GetSetBlossom4() {
    PrefStore& p = engine().Require<PrefStore>();
    p.Set(keys::SetBlossomWizardOwned, 1);
    for (const char* item : {"Pointed hat", "Knowledge glass", "Wizard", "Choco"})
        p.SetInt(std::string(item) + "Unlocked", 1);
    ChangeTab(0);
}

// Works like GetSetBlossom4 for the other set. It writes fixed values, so a repeated grant leaves
// the same saved state.
void ShopControl::GetSetHarle3() {
    PrefStore& p = engine().Require<PrefStore>();
    p.Set(keys::SetHarleMoonlightOwned, 1);
    for (const char* item : {"Headband", "Star Strike", "Schoolgirl", "Moon Light"})
        p.SetInt(std::string(item) + "Unlocked", 1);
    ChangeTab(0);
}

void ShopControl::WatchAdsCoin() {
    if (AdsControl* ads = Ads()) ads->CallShowRewardAds(8);
}

// SalePurchaseControl takes its product names from here too, so a renamed product changes both
// windows. An unknown offer gives an empty string, and the callers turn it away in their own
// switch.
std::string ShopControl::ProductOf(int offer) {
    switch (offer) {
        case kStarterPack: return "ShopStarterPack";
        case kDiamondPack: return "ShopDiamondPack";
        case kSilverBoost: return "ShopSilverBoost";
        case kGoldBoost: return "ShopGoldBoost";
        case kSetBlossom: return "ShopSetBlossom";
        case kSetHarle: return "ShopSetHarle";
        default: return {};
    }
}

void ShopControl::Buy(const std::string& product, std::function<void(ShopControl&)> grant) {
    if (!PayThenGrant(*this, product, std::move(grant))) LogError("no store to buy " + product + " from; nothing granted");
}

// The grants are handed over here, not run; PayThenGrant decides when one is called. A new offer
// needs a case both here and in ProductOf, or it would be asked for under an empty name.
void ShopControl::Purchase(int offer) {
    const std::string product = ProductOf(offer);
    switch (offer) {
        case kStarterPack: Buy(product, [](ShopControl& s) { s.Buy_Starter_Pack(); }); return;
        case kDiamondPack: Buy(product, [](ShopControl& s) { s.Buy_Diamond_Pack(); }); return;
        case kSilverBoost: Buy(product, [](ShopControl& s) { s.Buy_Silver_Boost(); }); return;
        case kGoldBoost: Buy(product, [](ShopControl& s) { s.Buy_Gold_Boost(); }); return;
        case kSetBlossom: Buy(product, [](ShopControl& s) { s.GetSetBlossom4(); }); return;
        case kSetHarle: Buy(product, [](ShopControl& s) { s.GetSetHarle3(); }); return;
        default: LogError("no shop offer " + std::to_string(offer)); return;
    }
}

void ShopControl::PurchaseDiamond(int number) {
    if (number <= 0) {
        LogError("no diamond offer of " + std::to_string(number));
        return;
    }
    // The same number names the product and sets the grant, so what is paid for and what is given
    // stay in step.
    Buy(DiamondProduct(number), [number](ShopControl& s) { s.Buy_Diamond(number); });
}

}  // namespace zt
