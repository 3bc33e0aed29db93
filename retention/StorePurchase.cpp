#include "retention/StorePurchase.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/store/SimulatedStore.hpp"

namespace zt {

std::string DiamondProduct(int number) { return std::to_string(number) + " ShopDiamondsAbout"; }

bool AskStore(Component& buyer, const std::string& product, std::function<void(Component&)> grant) {
    SimulatedStore* store = buyer.engine().Find<SimulatedStore>();
    if (!store) return false;
    Ref<Component> self(&buyer);
    store->Purchase(product, [self, g = std::move(grant)](bool granted) {
        Component* c = self.Get();
        // The store's window is modal: the buyer's window is still open unless it was removed.
        if (granted && c) g(*c);
    });
    return true;
}

}  // namespace zt
