#pragma once
// The hub's windows and effects as templates: settings, rate-us, the level-up pop-up,
// reward bursts, the touch sparkle and the not-enough warnings.
#include <string>

#include "content/Layout.hpp"
#include "platform/engine/Template.hpp"

namespace zt {

struct HubTemplates {
    Template settingUI;
    Template rateUsUI;
    Template levelUpPopUp;
    Template diamondReceiveFX, goldReceiveFX, goldReceiveFXback, expReceiveFX;
    Template twinkleFX;
    Template notEnoughWarningDiamond, notEnoughWarningGoldCoin;
};

HubTemplates MakeHubTemplates(const LayoutSet& layouts);

}  // namespace zt
