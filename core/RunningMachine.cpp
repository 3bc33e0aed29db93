#include "core/RunningMachine.hpp"

#include "core/CsvFields.hpp"

#include <sstream>

namespace zt {

const RunningMachineStat* RunningMachine::Row(int index) const {
    if (runningData.empty()) return nullptr;
    if (index < 0) index = 0;
    if (static_cast<size_t>(index) >= runningData.size()) return &runningData.back();
    return &runningData[static_cast<size_t>(index)];
}


bool LoadRunningMachine(const std::string& csvText, RunningMachine& out, std::string* error) {
    std::istringstream in(csvText);
    std::string line;
    int lineNo = 0;
    out.runningData.clear();
    while (std::getline(in, line)) {
        ++lineNo;
        if (lineNo == 1 || line.empty() || line[0] == '#') continue;
        auto f = SplitCsvFields(line);
        RunningMachineStat row;
        if (f.size() != 4 || !ParseCsvNumber(f[1], row.meterMax) || !ParseCsvNumber(f[2], row.goldReward) ||
            !ParseCsvNumber(f[3], row.expReward) || row.meterMax <= 0) {
            if (error) *error = "lap table line " + std::to_string(lineNo) + " is not name,meterMax,gold,exp";
            return false;
        }
        row.nameOfMachine = f[0];
        out.runningData.push_back(row);
    }
    if (out.runningData.empty()) {
        if (error) *error = "lap table has no rows";
        return false;
    }
    return true;
}

}  // namespace zt
