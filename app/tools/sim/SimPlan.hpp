#pragma once
// A run's plan: every policy crossed with every combination of the swept remote parameters
// and every content folder gives one run group of N players.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/tools/sim/SimPolicy.hpp"

namespace zt::sim {

struct SimOptions {
    std::vector<std::string> policies;           // names, files in policyDir
    std::vector<std::string> remoteSweeps;       // "NAME=V1,V2,..."
    std::vector<std::string> contentDirs;        // empty: the game's own tables
    std::filesystem::path policyDir;
    int players = 8;
    uint64_t seed = 1;
    double hours = 72;
    std::string startClock = "2027-01-04T08:00:00";  // the local wall clock of every first start
};

struct RunGroup {
    int index = 0;
    SimPolicy policy;
    std::vector<std::pair<std::string, int64_t>> remote;  // in the order given
    std::string contentDir;                               // empty: the game's own tables
    int players = 0;
    uint64_t seed = 0;
    double hours = 0;
    int64_t startTicks = 0;

    // "NAME=V;NAME2=V", empty when no parameter is set.
    std::string RemoteText() const;
    // The seed of one player: from the run's seed, the group and the player's index only.
    uint64_t PlayerSeed(int player) const;
};

// Checks the options and reads the policies; on a fault `error` says which option or file.
bool BuildSimPlan(const SimOptions& options, std::vector<RunGroup>* groups, std::string* error);

// Parses one "NAME=V1,V2" sweep.
bool ParseRemoteSweep(const std::string& text, std::string* name, std::vector<int64_t>* values, std::string* error);

}  // namespace zt::sim
