#pragma once
// Driver commands for the challenge race:
//   race                     the race on screen, one line: "none", or
//                            "kind K stage I clock C player P rival R result S" with the clock as
//                            the race shows it ("-" when it shows none), meters with one decimal
//                            ("-" without a rival), and S one of ready, running, won, lost
//   race start KIND INDEX    starts stage INDEX of KIND (TimerRun, RivalRun, LongRun, Hurdle, or
//                            0..3) as the challenge window's play button does; refused for a
//                            stage beyond the next one of its kind
#include <string>

#include "app/lib/HeadlessDriver.hpp"
#include "challenges/RunningType.hpp"

namespace zt {

// What the challenge window's play button does, step for step (the runner's walk-in, the window
// closed, autorun off, the stage given to the race, the scene switch, the play event, the race
// mode), for scripts and benchmarks that run without the window. Empty, or why it refused.
std::string StartRaceStage(Game& game, RunningType kind, int index);

void AddRaceCommands(HeadlessDriver& driver);

}  // namespace zt
