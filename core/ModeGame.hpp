#pragma once
// Where the runner's meters go: the room's laps or a challenge race.
#include <cstdint>

namespace zt {

enum class ModeGame : int32_t { RunningMachine = 0, TimerRun = 1, RivalRun = 2 };

}  // namespace zt
