#pragma once
// The collection window (layout "collection_window") and its item card ("item_card").
#include "content/Layout.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/engine/Template.hpp"
#include "retention/ButtonWindowSetControl.hpp"

namespace zt {

Template MakeItemCard(const LayoutSet& layouts);

// `bar` may be unset: the window is then shown without a way to close it through the bar.
Template MakeCollectionWindow(const LayoutSet& layouts, Ref<ButtonWindowSetControl> bar);

}  // namespace zt
