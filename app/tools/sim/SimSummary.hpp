#pragma once
// The figures of a run folder's report, per run group: the spread of the game time to each
// mark (levels, the first upgrade, every unlock any group saw), the spread of gold per hour
// at each level, and the level band over time the plot draws. Players who never reach a mark
// are counted, not spread: the percentiles are over those who did.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/sim/Percentiles.hpp"
#include "app/tools/sim/RunFolder.hpp"

namespace zt::sim {

struct MarkRow {
    std::string label;  // "level 5", "first upgrade", "unlock:shop", "gold/h at level 3"
    std::optional<Spread> spread;  // seconds for a time, gold per hour for a level's rate
    size_t reached = 0;
    size_t players = 0;
};

struct BandPoint {
    double hours = 0;
    Spread level;
};

struct GroupSummary {
    std::string id, policy, remote, content, seed;
    double hours = 0;
    long long declaredPlayers = 0;
    size_t players = 0;  // players found in the files
    std::vector<MarkRow> times;  // levels, first upgrade, then the unlocks in `SimSummary::unlocks` order
    std::vector<int> goldLevels;  // the level of each `gold` row
    std::vector<MarkRow> gold;
    std::vector<BandPoint> levelBand;
    std::vector<std::optional<Spread>> unlockTimes;  // seconds, one per `SimSummary::unlocks`

    // "taps-cheapest, UnlockFeatureFlow=1": the policy and what the group changed.
    std::string Label() const;
};

struct SimSummary {
    std::vector<GroupSummary> groups;
    // Every unlocked feature, in the order of its first unlock in any group.
    std::vector<std::string> unlocks;
};

inline constexpr int kLevelMarks[] = {5, 10, 20, 50};

SimSummary Summarize(const RunFolder& folder);

}  // namespace zt::sim
