#pragma once
#include <cstdint>

namespace zt {

// Frame time as the host loop sets it; tests step exact frames.
struct GameTime {
    double time = 0;            // scaled seconds since start
    double unscaledTime = 0;
    float deltaTime = 0;        // scaled seconds of this frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    uint64_t frameCount = 0;
};

}  // namespace zt
