#pragma once
// The shop window (layout "shop_window") and the desktop store's confirm window
// ("simulated_purchase").
#include <string>

#include "content/Layout.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/engine/Template.hpp"
#include "retention/ButtonWindowSetControl.hpp"

namespace zt {

class Engine;

Template MakeShopWindow(const LayoutSet& layouts, Ref<ButtonWindowSetControl> bar);
Template MakeSimulatedPurchaseWindow(const LayoutSet& layouts);
// Lets the engine's store (if the host provides one) ask its question over `canvas`.
void ConnectSimulatedStore(Engine& engine, SceneObject* canvas, const LayoutSet& layouts);

}  // namespace zt
