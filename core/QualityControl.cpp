/*
 * Sets frame pacing through a reference, so the engine's own settings change.
 */
#include "core/QualityControl.hpp"

#include "platform/engine/Engine.hpp"

namespace zt {

void QualityControl::Start() {
    DisplaySettings& d = engine().display();
    d.targetFrameRate = kFrameRate;
    d.vSyncCount = 0;
}

}  // namespace zt
