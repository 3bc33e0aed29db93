#pragma once
// Driver commands for the remote parameters and the window bar:
//   remote NAME VALUE   sets a parameter on the fake service of a headless run
//   remote fetch        starts one more fetch, as the scene's test control would
//   window              index of the open window, or "none"
#include "app/lib/HeadlessDriver.hpp"

namespace zt {

void AddRemoteAndWindowCommands(HeadlessDriver& driver);

}  // namespace zt
