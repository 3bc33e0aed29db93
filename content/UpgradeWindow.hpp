#pragma once
// The upgrade window (layout "upgrade_window") and its not-enough-gold notice ("notice_gold").
#include <string>

#include "content/Layout.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/engine/Template.hpp"
#include "retention/ButtonWindowSetControl.hpp"

namespace zt {

// `bar` may be unset: the window is then shown without a way to close it through the bar.
Template MakeUpgradeWindow(const LayoutSet& layouts, Ref<ButtonWindowSetControl> bar, Ref<SceneObject> canvas);

Template MakeGoldWarning(const LayoutSet& layouts);

}  // namespace zt
