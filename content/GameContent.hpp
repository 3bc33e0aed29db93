#pragma once
// Authored tables the scenes are built from, read from content/data at start.
#include <string>
#include <vector>

#include "challenges/RivalProfile.hpp"
#include "content/AchievementWindow.hpp"
#include "challenges/TimeRunningLevel.hpp"
#include "collection/Catalogue.hpp"
#include "content/Layout.hpp"
#include "core/RunningMachine.hpp"
#include "retention/UnlockFeature.hpp"

namespace zt {

struct GameContent {
    RunningMachine runningMachine;
    std::vector<std::string> backgrounds;  // room background names by index
    std::vector<UnlockFeature> unlockFeatures;  // feature-unlock flows by index
    std::vector<Catalogue> catalogues;  // each cat's items and skin names, matched by CharName
    LayoutSet layouts;  // windows, panels and the hub, from the layouts folder
    std::vector<RivalProfile> rivals;  // the rival runners' stats and outfits
    ChallengeStages stages;  // the challenge stages, each rival template built
    std::vector<Template> rivalTemplates;  // each rival's template once
    std::vector<AchievementRow> achievements;  // the achievement window's rows by goal position
};

// The folder holding the authored tables: an installed game's own (<exe dir>/../share/zoomtail/data),
// else $ZOOMTAIL_CONTENT_DIR, else the source tree's.
std::string DefaultContentDir();
bool LoadGameContent(const std::string& dataDir, GameContent& out, std::string* error);

}  // namespace zt
