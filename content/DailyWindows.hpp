#pragma once
// The seven-day gift's two windows (standard and alternative table), built hidden into the
// canvas for the hub to show, and the timer reward's window template.
#include <vector>

#include "content/Layout.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/engine/Template.hpp"

namespace zt {

// Call inside Engine::Build, after the window bar: the windows are drawn above it. `dayIcon`
// is what the windows hide once all seven days are claimed (the bar's seven-day entry).
// Returned in the hub's order: the standard window first, then the alternative one.
std::vector<SceneObject*> BuildDailyWindows(SceneObject* canvas, const LayoutSet& layouts, SceneObject* dayIcon);

Template MakeTimerRewardWindow(const LayoutSet& layouts);

}  // namespace zt
