#pragma once
// Driver command for the reminder notifications:
//   notices   one line per waiting notice, earliest first: "CHANNEL" YYYY-MM-DDTHH:MM:SS "TEXT",
//             then "end"
#include "app/lib/HeadlessDriver.hpp"

namespace zt {

void AddNoticeCommands(HeadlessDriver& driver);

}  // namespace zt
