/*
 * Runs a quick-sale window. Purchase and PurchaseDiamond pair a store product with a grant, and
 * Buy hands both to PayThenGrant. The grant methods pass the reward to GameMaster or AdsControl
 * and end in Done, which destroys the window's object, so Done has to stay their last step.
 */
#include "retention/SalePurchaseControl.hpp"

#include "ads/AdsControl.hpp"
#include "core/GameMaster.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/SceneObject.hpp"
#include "retention/ShopControl.hpp"
#include "retention/StorePurchase.hpp"

namespace zt {

void SalePurchaseControl::Start() {
    if (GameMaster* gm = GameMaster::myInstance(engine()))
        if (WindowSwitch* bar = gm->windowSetButton.Get()) bar->Close();
}

void SalePurchaseControl::Done() { gameObject().Destroy(); }

void SalePurchaseControl::GetDiamond(int diamondGet) {
    if (GameMaster* gm = GameMaster::myInstance(engine())) gm->Reward(diamondGet);
    Done();
}

void SalePurchaseControl::Buy_Silver_Boost() {
    if (AdsControl* ads = AdsControl::myInstance(engine())) ads->Buy_Silver_Boost();
    Done();
}

void SalePurchaseControl::Buy_Gold_Boost() {
    if (AdsControl* ads = AdsControl::myInstance(engine())) ads->Buy_Gold_Boost();
    Done();
}

void SalePurchaseControl::Buy_Diamond_Pack() {
    if (AdsControl* ads = AdsControl::myInstance(engine())) ads->Buy_Diamond_Pack();
    Done();
}

void SalePurchaseControl::Buy(const std::string& product, std::function<void(SalePurchaseControl&)> grant) {
    // The grants take the control as an argument and capture no pointer to it, so a pending grant
    // holds nothing that could outlive the window.
    if (!PayThenGrant(*this, product, std::move(grant))) LogError("no store to buy " + product + " from; nothing granted");
}

void SalePurchaseControl::Purchase(int offer) {
    // Looked up before the offer is checked: kSetBlossom gets a product name here, yet still ends
    // in the default branch with no payment begun.
    const std::string product = ShopControl::ProductOf(offer);
    switch (offer) {
        case ShopControl::kSilverBoost: Buy(product, [](SalePurchaseControl& s) { s.Buy_Silver_Boost(); }); return;
        case ShopControl::kGoldBoost: Buy(product, [](SalePurchaseControl& s) { s.Buy_Gold_Boost(); }); return;
        case ShopControl::kDiamondPack: Buy(product, [](SalePurchaseControl& s) { s.Buy_Diamond_Pack(); }); return;
        default: LogError("no sale offer " + std::to_string(offer)); return;
    }
}

void SalePurchaseControl::PurchaseDiamond(int number) {
    if (number <= 0) {
        LogError("no diamond sale of " + std::to_string(number));
        return;
    }
    // The amount is captured by value, so the grant still has it after this call has returned.
    Buy(DiamondProduct(number), [number](SalePurchaseControl& s) { s.GetDiamond(number); });
}

}  // namespace zt
