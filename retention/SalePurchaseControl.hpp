#pragma once
// The grant buttons of a quick-sale window. The sale shows alone: it closes the open window
// when it first runs, and each grant ends by removing the sale window itself. Its buy buttons
// pay through the store as the shop's do (ShopControl's offer numbers); Cancel or a failed
// purchase grants nothing and leaves the sale open.
#include <functional>
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class SalePurchaseControl : public Component {
    ZT_COMPONENT(SalePurchaseControl)
public:
    void Start() override;
    void GetDiamond(int diamondGet);
    void Buy_Silver_Boost();
    void Buy_Gold_Boost();
    void Buy_Diamond_Pack();
    // The silver boost, the gold boost or the diamond pack; a sale has no other offer.
    void Purchase(int offer);
    void PurchaseDiamond(int number);

    template <typename B>
    static void Reflect(B& b) {
        ZT_OP(b, GetDiamond);
        ZT_OP(b, Buy_Silver_Boost);
        ZT_OP(b, Buy_Gold_Boost);
        ZT_OP(b, Buy_Diamond_Pack);
        ZT_OP(b, Purchase);
        ZT_OP(b, PurchaseDiamond);
    }

private:
    void Done();
    void Buy(const std::string& product, std::function<void(SalePurchaseControl&)> grant);
};

}  // namespace zt
