#pragma once
// Driver commands for the ad network and the consent window:
//   ad earn|close|unavailable   how the next rewarded video ends: watched to the end and closed,
//                               closed at once (no reward), or none available for the next request
//   ad inter ready|fail         interstitial loads succeed, or fail, from now on
//   ad                          what the network shows: "none", "rewarded S", "rewarded S earned"
//                               or "interstitial S", then "banner on|off"
//   consent accept|decline      answers the open consent window through its button
#include "app/lib/HeadlessDriver.hpp"

namespace zt {

void AddAdCommands(HeadlessDriver& driver);

}  // namespace zt
