#pragma once
// The boost badges (one per running boost, shown by the buff control) and the autorun
// button, at the left edge of the room above the window bar, under the ad rewards' place;
// the ad buttons of the boosts and the diamonds at the right edge.
#include "ads/AdsControl.hpp"
#include "content/Layout.hpp"
#include "core/AutorunControl.hpp"
#include "core/BuffControl.hpp"
#include "platform/engine/SceneObject.hpp"

namespace zt {

struct BoostBarParts {
    AutorunControl* autorun = nullptr;     // its button is bound to its AutorunClick
    SceneObject* adsPanelNotice = nullptr;  // the notice dot on the ad rewards' place
};

// Call inside Engine::Build. Wires the badges into `buffs` and the ad controls into `ads`.
BoostBarParts BuildBoostBar(SceneObject* canvas, BuffControl* buffs, AdsControl* ads, const LayoutSet& layouts);

}  // namespace zt
