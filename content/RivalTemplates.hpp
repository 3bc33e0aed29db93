#pragma once
// The rival runners as templates: a cat drawn like the player's (skeleton, animator, view)
// in its fixed outfit, with its authored stats on its RivalControl.
#include <string>
#include <vector>

#include "challenges/RivalProfile.hpp"
#include "challenges/TimeRunningLevel.hpp"
#include "platform/engine/Template.hpp"

namespace zt {

Template MakeRivalTemplate(const RivalProfile& rival);

// Every stage's rival template built from the profile it names (the stage table already
// refused unknown names); `all` gets each rival's template once, in profile order.
void AttachRivalTemplates(ChallengeStages& stages, const std::vector<RivalProfile>& rivals,
                          std::vector<Template>* all);

}  // namespace zt
