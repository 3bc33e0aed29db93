#pragma once
// Driver commands for the challenge race:
//   race                     the race on screen, one line: "none", or
//                            "kind K stage I clock C player P rival R result S" with the clock as
//                            the race shows it ("-" when it shows none), meters with one decimal
//                            ("-" without a rival), and S one of ready, running, won, lost
//   race start KIND INDEX    starts stage INDEX of KIND (TimerRun, RivalRun, LongRun, Hurdle, or
//                            0..3) through the challenge window's play button: refused for a
//                            stage beyond the next one of its kind or a kind not yet unlocked
#include <string>

#include "app/lib/HeadlessDriver.hpp"
#include "challenges/RunningType.hpp"

namespace zt {

// Opens the challenge window and presses the stage's play button, for scripts and benchmarks.
// Empty, or why it refused.
std::string StartRaceStage(Game& game, RunningType kind, int index);

void AddRaceCommands(HeadlessDriver& driver);

}  // namespace zt
