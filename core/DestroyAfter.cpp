/*
 * A routine begun in Start waits, then destroys the whole object, not just this component.
 */
#include "core/DestroyAfter.hpp"

#include "platform/engine/SceneObject.hpp"

namespace zt {

void DestroyAfter::Start() { StartRoutine(Later()); }

Routine DestroyAfter::Later() {
    co_await WaitSeconds(time);
    gameObject().Destroy();
}

}  // namespace zt
