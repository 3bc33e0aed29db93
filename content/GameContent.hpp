#pragma once
// Authored tables the scenes are built from, read from content/data at start.
#include <string>
#include <vector>

#include "core/RunningMachine.hpp"
#include "retention/UnlockFeature.hpp"

namespace zt {

struct GameContent {
    RunningMachine runningMachine;
    std::vector<std::string> backgrounds;  // room background names by index
    std::vector<UnlockFeature> unlockFeatures;  // feature-unlock flows by index
};

// The folder holding the authored tables: $ZOOMTAIL_CONTENT_DIR, else the source tree's.
std::string DefaultContentDir();
bool LoadGameContent(const std::string& dataDir, GameContent& out, std::string* error);

}  // namespace zt
