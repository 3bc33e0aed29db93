#pragma once
// The bar of five window buttons along the bottom of the canvas, the right-hand bar of
// four feature entries, and the content area where windows open (layout "window_bar").
#include "ads/AdsControl.hpp"
#include "content/Layout.hpp"
#include "platform/engine/SceneObject.hpp"
#include "retention/ButtonWindowSetControl.hpp"

namespace zt {

struct WindowBarParts {
    ButtonWindowSetControl* control = nullptr;
    SceneObject* contentArea = nullptr;
    SceneObject* rightBar = nullptr;
    SceneObject* weeklyNotice = nullptr;  // the notice dot on the seven-day entry, its child
};

// Call inside Engine::Build (or a scene builder). Windows open in an area drawn above the
// room and below the bar; the upgrade window is real, the others are empty frames for now.
// The timed-gift entry shows `ads`'s countdown and opens its window; without `ads` it is inert.
WindowBarParts BuildWindowBar(SceneObject* canvas, const LayoutSet& layouts, AdsControl* ads = nullptr);

}  // namespace zt
