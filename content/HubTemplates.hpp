#pragma once
// The hub's windows and effects as templates: settings, rate-us, the level-up pop-up,
// reward bursts, the touch sparkle and the not-enough warnings.
#include <string>

#include "platform/engine/DrawList.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/engine/Template.hpp"
#include "platform/engine/Text.hpp"

namespace zt {

struct HubTemplates {
    Template settingUI;
    Template rateUsUI;
    Template levelUpPopUp;
    Template diamondReceiveFX, goldReceiveFX, goldReceiveFXback, expReceiveFX;
    Template twinkleFX;
    Template notEnoughWarningDiamond, notEnoughWarningGoldCoin;
};

HubTemplates MakeHubTemplates();

// A label showing a term in the current language, re-translated on a language switch.
Text* AddTermLabel(SceneObject* parent, const std::string& name, RectF r, const std::string& term, float size,
                   Color c = Color(40, 30, 50), TextAlign align = TextAlign::Center, bool bold = false);

}  // namespace zt
