#pragma once
// The stat-upgrade window: three rows (top speed, acceleration, super-run rate), each with
// its stats before and after, its price on the buy button, and a close control.
#include <string>

#include "platform/engine/Template.hpp"
#include "retention/ButtonWindowSetControl.hpp"

namespace zt {

// `bar` receives the close control; `canvas` is where the not-enough-gold warning shows.
Template MakeUpgradeWindow(Ref<ButtonWindowSetControl> bar, Ref<SceneObject> canvas);

// A titled empty window with a close control, for windows whose content is still to come.
Template MakePlaceholderWindow(Ref<ButtonWindowSetControl> bar, const std::string& name, const std::string& titleTerm);

// The warning that the gold does not suffice; a tap dismisses it.
Template MakeGoldWarning();

}  // namespace zt
