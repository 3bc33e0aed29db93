#pragma once
// The boost badges (one per running boost, shown by the buff control) and the autorun
// button, at the left edge of the room above the window bar.
#include "content/Layout.hpp"
#include "core/AutorunControl.hpp"
#include "core/BuffControl.hpp"
#include "platform/engine/SceneObject.hpp"

namespace zt {

// Call inside Engine::Build. Wires the badges into `buffs`; returns the autorun control,
// whose button is bound to its AutorunClick.
AutorunControl* BuildBoostBar(SceneObject* canvas, BuffControl* buffs, const LayoutSet& layouts);

}  // namespace zt
