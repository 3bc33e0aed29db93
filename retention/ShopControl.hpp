#pragma once
// The shop window: its tabs, the diamond-to-gold exchange, the two equipment sets and the
// permanent boosts. Offers that would cost money go through the store first and grant only
// once the store says the purchase went through.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/DrawList.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/engine/Text.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class AdsControl;

class ShopControl : public Component {
    ZT_COMPONENT(ShopControl)
public:
    // Offers paid through the store (the argument of Purchase).
    enum Offer { kStarterPack = 0, kDiamondPack = 1, kSilverBoost = 2, kGoldBoost = 3, kSetBlossom = 4, kSetHarle = 5 };

    std::vector<Ref<SceneObject>> tabs;
    std::vector<Ref<Text>> tabsText;
    Color offColor{200, 200, 210};  // set by the window builder, not reflected
    Color onColor{255, 255, 255};
    std::vector<Ref<Text>> goldCoinChargeDes;  // 4 labels: the three exchanges and the ad offer
    int startTab = 0;

    void Start() override;
    // Keeps the exchange labels equal to what the exchange pays while boosts start and end.
    void Update() override;

    void ChangeTab(int index);
    void Buy_Silver_Boost();
    void Buy_Gold_Boost();
    void Buy_Starter_Pack();
    void Buy_Diamond_Pack();
    void Buy_Diamond(int number);
    int GetCoinEarnFromCharge(int index) const;
    void BuyCoin(int diamondCost);
    void GetSetBlossom4();
    void GetSetHarle3();
    void WatchAdsCoin();

    // The store's purchase of an offer, then its grant on success.
    void Purchase(int offer);
    void PurchaseDiamond(int number);
    // The store's name of an offer, empty for an offer there is none of.
    static std::string ProductOf(int offer);

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, tabs);
        ZT_FIELD(b, tabsText);
        ZT_FIELD(b, goldCoinChargeDes);
        ZT_FIELD(b, startTab);
        ZT_OP(b, ChangeTab);
        ZT_OP(b, Buy_Silver_Boost);
        ZT_OP(b, Buy_Gold_Boost);
        ZT_OP(b, Buy_Starter_Pack);
        ZT_OP(b, Buy_Diamond_Pack);
        ZT_OP(b, Buy_Diamond);
        ZT_OP(b, BuyCoin);
        ZT_OP(b, GetSetBlossom4);
        ZT_OP(b, GetSetHarle3);
        ZT_OP(b, WatchAdsCoin);
        ZT_OP(b, Purchase);
        ZT_OP(b, PurchaseDiamond);
    }

private:
    AdsControl* Ads() const;
    void FillLabels();
    void Buy(const std::string& product, std::function<void(ShopControl&)> grant);
    std::array<int, 4> shown_{-1, -1, -1, -1};
};

// Gold granted by the exchange of `diamondCost` diamonds given the three offer values, and
// -1 for an amount the shop has no offer for.
int ExchangeGold(int diamondCost, int value0, int value1, int value2);

}  // namespace zt
