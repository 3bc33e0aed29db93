#pragma once
// The hub's windows and effects as templates: settings, rate-us, the level-up pop-up,
// reward bursts, the touch sparkle, the not-enough warnings, the second cat's announcement
// and the quit question.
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
    Template cat2Unlock;  // the second cat's announcement, held by the game master
};

// The "Quit?" window that Escape opens with no other window open.
Template MakeQuitQuestion(const LayoutSet& layouts);

// The notice over the room while the save cannot be written; it takes no touches.
Template MakeSaveNotice(const LayoutSet& layouts);

// The window shown instead of the game when the save cannot be opened (SaveProblemDialog).
Template MakeSaveProblemDialog(const LayoutSet& layouts);

HubTemplates MakeHubTemplates(const LayoutSet& layouts);

}  // namespace zt
