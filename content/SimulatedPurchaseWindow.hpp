#pragma once
// The desktop store's question: a purchase is simulated and free, and grants only on Confirm.
// A window removed without an answer counts as Cancel, so the store never waits for good.
#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class SimulatedPurchaseWindow : public Component {
    ZT_COMPONENT(SimulatedPurchaseWindow)
public:
    void Confirm();
    void Cancel();
    void OnDestroy() override;

    template <typename B>
    static void Reflect(B& b) {
        ZT_OP(b, Confirm);
        ZT_OP(b, Cancel);
    }

private:
    void Answer(bool confirmed);
    bool answered_ = false;
};

}  // namespace zt
