#pragma once
// The running machine's lap table: one row per rival stage cleared, plus one.
#include <cstdint>
#include <string>
#include <vector>

namespace zt {

class TableReader;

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

// Reads the columns nameOfMachine, meterMax, goldReward and expReward. A bad row fails the
// load with `error` naming its cell, so an authoring slip is noticed at once; `out` is
// changed only by a load that succeeds.
bool LoadRunningMachine(const TableReader& table, RunningMachine& out, std::string* error);

}  // namespace zt
