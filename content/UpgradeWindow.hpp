#pragma once
// The upgrade window (layout "upgrade_window"), its not-enough-gold notice
// ("notice_gold") and the titled frames of the windows that are not built yet
// ("placeholder_window").
#include <string>

#include "content/Layout.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/engine/Template.hpp"
#include "retention/ButtonWindowSetControl.hpp"

namespace zt {

// `bar` may be unset: the window is then shown without a way to close it through the bar.
Template MakeUpgradeWindow(const LayoutSet& layouts, Ref<ButtonWindowSetControl> bar, Ref<SceneObject> canvas);

// An empty window with its title and a close control, for windows still to come.
Template MakePlaceholderWindow(const LayoutSet& layouts, Ref<ButtonWindowSetControl> bar, const std::string& name,
                               const std::string& titleTerm);

Template MakeGoldWarning(const LayoutSet& layouts);

}  // namespace zt
