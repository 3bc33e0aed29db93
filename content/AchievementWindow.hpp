#pragma once
// The achievement window (layouts "achievements" and "achievement_row"), its entry on the
// right-hand side of the room with the notice icon, and the checker that keeps them current.
// The rows are authored in achievements.csv, one per goal position.
#include <cstdint>
#include <string>
#include <vector>

#include "content/Layout.hpp"
#include "platform/tables/TableReader.hpp"
#include "retention/AchievementControl.hpp"
#include "retention/AchivementChecker.hpp"

namespace zt {

struct AchievementRow {
    int position = 0;      // the goal it shows (0 level, 1 distance, ...)
    bool shown = true;     // rows no goal uses are built hidden
    std::string term;      // what the goal asks, "{1}" standing for the next target
    std::string icon;      // art name
    int32_t valueReward = 0;
};

// Rows by position; every position from 0 to the last must be there once.
bool LoadAchievementRows(const TableReader& table, std::vector<AchievementRow>& out, std::string* error);

struct AchievementParts {
    AchievementControl* control = nullptr;
    AchivementChecker* checker = nullptr;
    SceneObject* entry = nullptr;
    SceneObject* window = nullptr;
};

// The entry and the (hidden) window go under `canvas`, the checker on its own object under
// `managers`, which is active from the first frame.
AchievementParts BuildAchievements(SceneObject& canvas, SceneObject& managers, const LayoutSet& layouts,
                                   const std::vector<AchievementRow>& rows);

}  // namespace zt
