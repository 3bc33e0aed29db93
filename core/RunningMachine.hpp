#pragma once
// The running machine's lap table: one row per rival stage cleared, plus one.
#include <string>
#include <vector>

namespace zt {

struct RunningMachineStat {
    std::string nameOfMachine;
    float meterMax = 50;
    int32_t goldReward = 0;
    int32_t expReward = 0;
};

struct RunningMachine {
    std::vector<RunningMachineStat> runningData;
    // Past the last row the last row stays in use, so a cleared final stage never reads
    // outside the table. Null only for an empty table.
    const RunningMachineStat* Row(int index) const;
};

// Reads "name,meterMax,goldReward,expReward" rows (a header line first). Bad rows are
// reported in `error` and the load fails, so an authoring slip is noticed at once.
bool LoadRunningMachine(const std::string& csvText, RunningMachine& out, std::string* error);

}  // namespace zt
