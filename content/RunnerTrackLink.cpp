#include "content/RunnerTrackLink.hpp"

#include "core/PlayerController.hpp"
#include "platform/engine/SceneObject.hpp"

namespace zt {

void RunnerTrackLink::Update() {
    const PlayerController* p = player.Get();
    if (!p) return;
    gameObject().rect.x = p->gameObject().Position().x - p->TrackOrigin().x;
}

}  // namespace zt
