#pragma once
// The challenge window in its two layouts: with the mode chooser ("challenge_window") and
// tabbed ("challenge_window_tabs"), both built on the stage card ("stage_card"). The stage
// lists are copied from the scene's ChallengeStageList each time a copy opens.
#include <string>

#include "content/Layout.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/engine/Template.hpp"
#include "retention/ButtonWindowSetControl.hpp"

namespace zt {

Template MakeStageCard(const LayoutSet& layouts);

// `tabbed` picks the layout without the chooser. `bar` may be unset: the window then has no
// close control and a start leaves it to whoever opened it.
Template MakeChallengeWindow(const LayoutSet& layouts, Ref<ButtonWindowSetControl> bar, const std::string& name,
                             bool tabbed);

}  // namespace zt
