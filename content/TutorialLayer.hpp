#pragma once
// The tutorial over the room (layout "tutorial"): its instruction panel, highlight and
// pointers, wired to the window bar's buttons, the tap hint and the side bars.
#include "content/Layout.hpp"
#include "platform/engine/SceneObject.hpp"
#include "retention/TutorialControl.hpp"

namespace zt {

// Call inside the scene build, once the hub, the window bar and the boost bar are built.
TutorialControl* BuildTutorial(SceneObject* canvas, const LayoutSet& layouts);

}  // namespace zt
