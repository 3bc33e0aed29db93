#pragma once
// The inventory window (layout "inventory_window"): the room backgrounds and the cats.
#include "content/Layout.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/engine/Template.hpp"
#include "retention/ButtonWindowSetControl.hpp"

namespace zt {

// `bar` may be unset: the window is then shown without a way to close it through the bar.
Template MakeInventoryWindow(const LayoutSet& layouts, Ref<ButtonWindowSetControl> bar);

}  // namespace zt
