#pragma once
// Driver command for the timed boosts:
//   boosts   one line per boost: its name, its contribution to the multipliers and its whole
//            seconds left ("buffGoldAds 2 179"); autorun reads on, off or owned instead of a
//            contribution; then "end"
#include "app/lib/HeadlessDriver.hpp"

namespace zt {

void AddBoostCommands(HeadlessDriver& driver);

}  // namespace zt
