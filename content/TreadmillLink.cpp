/*
 * Copies the runner's speed each Update; with either reference unset, beltSpeed stays unchanged.
 */
#include "content/TreadmillLink.hpp"

#include "content/TreadmillView.hpp"
#include "core/PlayerController.hpp"

namespace zt {

void TreadmillLink::Update() {
    if (player && treadmill) treadmill->beltSpeed = player->currentSpeed;
}

}  // namespace zt
