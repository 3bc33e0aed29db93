#pragma once
// The grant buttons of a quick-sale window. The sale shows alone: it closes the open window
// when it first runs, and each grant ends by removing the sale window itself.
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

    template <typename B>
    static void Reflect(B& b) {
        ZT_OP(b, GetDiamond);
        ZT_OP(b, Buy_Silver_Boost);
        ZT_OP(b, Buy_Gold_Boost);
        ZT_OP(b, Buy_Diamond_Pack);
    }

private:
    void Done();
};

}  // namespace zt
