/*
 * Places its object horizontally at the runner's distance from TrackOrigin, plus trackShift while
 * the track is active; without a player it stays put.
 */
#include "content/RunnerTrackLink.hpp"

#include "core/PlayerController.hpp"
#include "platform/engine/SceneObject.hpp"

namespace zt {

void RunnerTrackLink::Update() {
    const PlayerController* p = player.Get();
    if (!p) return;
    const SceneObject* t = track.Get();
    const float shift = t && t->ActiveInHierarchy() ? trackShift : 0.0f;
    gameObject().rect.x = p->gameObject().Position().x - p->TrackOrigin().x + shift;
}

}  // namespace zt
