/*
 * Fills the lap table from checked rows and looks a lap up by index. Loading gathers the rows in a
 * local list and moves it over last, so an error halfway leaves the earlier table whole.
 */
#include "core/RunningMachine.hpp"

#include "platform/tables/TableReader.hpp"

#include <cmath>

namespace zt {

// With three rows, index -1 gives row 0 and index 7 gives row 2. The pointer goes stale once a
// load replaces the list.
const RunningMachineStat* RunningMachine::Row(int index) const {
    if (runningData.empty()) return nullptr;
    if (index < 0) index = 0;
    if (static_cast<size_t>(index) >= runningData.size()) return &runningData.back();
    return &runningData[static_cast<size_t>(index)];
}


bool LoadRunningMachine(const TableReader& table, RunningMachine& out, std::string* error) {
    if (!table.RequireColumns({"nameOfMachine", "meterMax", "goldReward", "expReward"}, error)) return false;
    std::vector<RunningMachineStat> rows;
    for (const TableRow& r : table.Rows()) {
        if (!r.Error().empty()) {
            if (error) *error = r.Error();
            return false;
        }
        RunningMachineStat row;
        row.nameOfMachine = r.Trimmed("nameOfMachine");
        if (!r.Number("meterMax", row.meterMax, error) || !r.NonNegative("goldReward", row.goldReward, error) ||
            !r.NonNegative("expReward", row.expReward, error))
            return false;
        // NaN would slip past the comparison with 0, so finiteness is tested as well.
        if (!std::isfinite(row.meterMax) || row.meterMax <= 0) {
            if (error) *error = r.ErrorAt("meterMax", "a lap must be longer than 0 m");
            return false;
        }
        rows.push_back(std::move(row));
    }
    if (rows.empty()) {
        if (error) *error = table.Source() + ": lap table has no rows";
        return false;
    }
    out.runningData = std::move(rows);
    return true;
}

}  // namespace zt
