#pragma once
// The run folder's tables, written the same to the byte for the same inputs: rows sorted by
// time, then player; numbers as plain decimals.
#include <filesystem>
#include <string>
#include <vector>

#include "app/tools/sim/SimPlan.hpp"
#include "app/tools/sim/SimPlayer.hpp"

namespace zt::sim {

class SimCsv {
public:
    static bool WriteGroups(const std::filesystem::path& dir, const std::vector<RunGroup>& groups, std::string* error);
    // group-<G>.csv and group-<G>-events.csv; `players[p]` is player p's result.
    static bool WriteGroup(const std::filesystem::path& dir, const RunGroup& group,
                           const std::vector<SimPlayerResult>& players, std::string* error);
    // A field quoted when it holds a comma, a quote or a line break.
    static std::string Field(const std::string& text);
    // Seconds of a frame count, with two decimals ("61.50").
    static std::string FrameSeconds(int64_t frame);
};

}  // namespace zt::sim
