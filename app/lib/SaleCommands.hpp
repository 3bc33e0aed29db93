#pragma once
// Driver commands for the quick sales:
//   sales          the day's rotation still to come, in order, the taken marks of sales 0..3
//                  and the last buy-failure check, e.g.
//                  "rotation 3 0 1; taken 2; last check 2026-03-10T08:00:00"
//   sales fail     a buy that failed for lack of currency (the notice's close does the same)
//   sales show N   sale window N, unless its offer is owned
//   sales notice gold|diamond   the notice a buy refused for lack of gold or diamonds opens
#include "app/lib/HeadlessDriver.hpp"

namespace zt {

void AddSaleCommands(HeadlessDriver& driver);

}  // namespace zt
