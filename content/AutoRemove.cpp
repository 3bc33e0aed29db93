/*
 * Start launches a coroutine that waits `seconds`, then destroys the owning object.
 */
#include "content/AutoRemove.hpp"

#include "platform/engine/SceneObject.hpp"

namespace zt {

void AutoRemove::Start() { StartRoutine(Later()); }

Routine AutoRemove::Later() {
    co_await WaitSeconds(seconds);
    gameObject().Destroy();
}

}  // namespace zt
