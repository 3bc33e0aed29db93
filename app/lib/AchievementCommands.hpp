#pragma once
// Driver commands for the achievement goals:
//   achievements          one line per goal: position, tier key, "tier T", "progress P / TARGET"
//                         (whole numbers: meters, seconds of play, counts) and "claimable" or
//                         "waiting", then "end"
//   claim-achievement N   presses the claim button of goal N as a player would (the window must
//                         be open and the goal claimable)
#include "app/lib/HeadlessDriver.hpp"

namespace zt {

void AddAchievementCommands(HeadlessDriver& driver);

}  // namespace zt
