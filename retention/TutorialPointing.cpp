/*
 * Takes away the whole object at start, not just this component.
 */
#include "retention/TutorialPointing.hpp"

#include "platform/engine/SceneObject.hpp"

namespace zt {

void TutorialPointing::Start() { gameObject().Destroy(); }

}  // namespace zt
