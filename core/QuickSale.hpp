#pragma once
// The quick sales as the hub and the race see them. The sales live in a module above the
// run loop and the race; a failed buy and a lost race reach them through this.
#include <string>

#include "platform/engine/Component.hpp"

namespace zt {

class QuickSale : public Component {
public:
    // A buy that failed for lack of currency: sometimes offers the next sale of the day.
    virtual void CheckSaleOnBuyFail() = 0;
    // A lost race; `namelevel` is the stage's "LoseSaleCheck" key.
    virtual void CheckSaleAfterLoss(const std::string& namelevel) = 0;
};

}  // namespace zt
