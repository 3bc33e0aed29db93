#pragma once
// Driver commands for the desktop store:
//   purchase ok|cancel|fail   how the next purchase ends, without its confirm window
//   purchase                  "waiting PRODUCT" while the confirm window asks, else "none",
//                             then the next ending ("player", "ok", "cancel" or "fail")
#include "app/lib/HeadlessDriver.hpp"

namespace zt {

void AddStoreCommands(HeadlessDriver& driver);

}  // namespace zt
