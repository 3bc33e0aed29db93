#pragma once
// The one way an offer that would cost money is bought, from the shop or from a sale window:
// the store asks first, and the grant runs only once it answers that the purchase went
// through, and only while the buyer's window still exists. Cancel or a failure grants nothing.
#include <functional>
#include <string>

#include "platform/engine/Component.hpp"

namespace zt {

// A product is what the store's question names: a term ("ShopSilverBoost"), or an amount and
// a term, as here for diamonds ("500 ShopDiamondsAbout").
std::string DiamondProduct(int number);

// False (and nothing asked) when the game has no store.
bool AskStore(Component& buyer, const std::string& product, std::function<void(Component&)> grant);

template <typename C>
bool PayThenGrant(C& buyer, const std::string& product, std::function<void(C&)> grant) {
    return AskStore(buyer, product, [g = std::move(grant)](Component& c) { g(static_cast<C&>(c)); });
}

}  // namespace zt
