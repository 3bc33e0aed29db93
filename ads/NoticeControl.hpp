#pragma once
// A small notice window (not enough gold or diamonds): shows the gold an ad would pay and
// offers the ad for gold, the ad for diamonds, and on closing the buy-failure sale check.
#include "platform/engine/Component.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/engine/Text.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class NoticeControl : public Component {
    ZT_COMPONENT(NoticeControl)
public:
    Ref<Text> coinText;  // "+N", the gold of reward index 8; may be unset

    void Start() override;
    void Update() override;

    void WatchAds();
    void WatchAdsDiamond();
    void CallSaleCheck();

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD_OPTIONAL(b, coinText);
        ZT_OP(b, WatchAds);
        ZT_OP(b, WatchAdsDiamond);
        ZT_OP(b, CallSaleCheck);
    }

private:
    int shown_ = -1;
    // The label follows the multipliers while the notice is open, so it reads what the ad pays.
    void ShowCoin();
};

}  // namespace zt
