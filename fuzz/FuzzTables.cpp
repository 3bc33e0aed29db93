// The authored-table reader on arbitrary text, and the game's table loaders on what it reads.
// Besides not crashing, the reader keeps its promises: every error names its place in the
// file, rows come in file order after the header, a good row has one cell per column, and a
// cell read by its column's name is the cell at that column's position.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "challenges/RivalProfile.hpp"
#include "challenges/TimeRunningLevel.hpp"
#include "content/AchievementWindow.hpp"
#include "core/RunningMachine.hpp"
#include "platform/tables/TableReader.hpp"
#include "retention/UnlockFeature.hpp"

namespace {

const std::string kSource = "fuzz.csv";

void Check(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "FuzzTables: %s\n", what.c_str());
    std::abort();
}

// The columns the loaders below read.
constexpr const char* kColumns[] = {"nameOfMachine", "meterMax", "goldReward", "expReward", "flow", "upgrade",
                                    "collect_shop", "pve_sprint", "pve_30s", "pve_durable", "pve_hurdle", "name",
                                    "acceleration", "maxSpeed", "critRate", "animAcceleration", "holdLength",
                                    "nameSkin", "nameHood", "nameShirt", "nameMask", "list", "nameRace", "time", "meter",
                                    "avatar", "rival", "position", "shown", "term", "icon", "reward"};

bool NamesThePlace(const std::string& error) { return error.rfind(kSource + ":", 0) == 0; }

void CheckLoader(bool ok, const std::string& error, const char* loader) {
    Check(ok || NamesThePlace(error), std::string(loader) + " refused the table without naming its place: " + error);
}

// A cell read as a number by its column's name and by its position: a refusal names the cell.
template <typename T>
void ReadNumber(const zt::TableRow& row, std::string_view column, size_t index) {
    T value{};
    std::string error;
    const bool byName = row.Number(column, value, &error);
    Check(byName || NamesThePlace(error), "a number error without its place: " + error);
    T again{};
    error.clear();
    const bool byIndex = row.NumberAt(index, column, again, &error);
    Check(byIndex || NamesThePlace(error), "a number error without its place: " + error);
    Check(byName == byIndex && (!byName || value == again), "a cell reads differently by name and by position");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const zt::TableReader table(kSource, text);
    Check(table.Error().empty() || NamesThePlace(table.Error()), "a table error without its place: " + table.Error());

    int lastLine = table.HeaderLine();
    for (const zt::TableRow& row : table.Rows()) {
        Check(row.Line() > lastLine, "rows out of file order at line " + std::to_string(row.Line()));
        lastLine = row.Line();
        if (!row.Error().empty()) {
            const std::string line = kSource + ":" + std::to_string(row.Line()) + ":";
            Check(row.Error().rfind(line, 0) == 0, "a row error not at its line: " + row.Error());
            continue;
        }
        Check(row.Size() == table.HeaderSize(), "a good row of " + std::to_string(row.Size()) + " cells under " +
                                                    std::to_string(table.HeaderSize()) + " columns");
        for (size_t i = 0; i < row.Size(); ++i) {
            const std::string where = row.WhereCell(i);
            Check(where.rfind(kSource + ":" + std::to_string(row.Line()) + ":", 0) == 0, "a cell's place: " + where);
        }
        for (const char* column : kColumns) {
            const auto index = table.Column(column);
            if (!index) continue;
            Check(row.Has(column) && &row.Text(column) == &row.Cell(*index),
                  std::string("the cell of \"") + column + "\" is not the one at its position");
            ReadNumber<int32_t>(row, column, *index);
            ReadNumber<float>(row, column, *index);
        }
    }

    // The loaders the game runs on its tables; each must refuse with a place or succeed.
    std::string error;
    zt::RunningMachine machine;
    CheckLoader(zt::LoadRunningMachine(table, machine, &error), error, "LoadRunningMachine");
    error.clear();
    std::vector<zt::UnlockFeature> unlocks;
    CheckLoader(zt::LoadUnlockFeatures(table, unlocks, &error), error, "LoadUnlockFeatures");
    error.clear();
    std::vector<zt::RivalProfile> rivals;
    CheckLoader(zt::LoadRivalProfiles(table, {"skin/ash", "hood/cap", "shirt/polo", "bare"}, rivals, &error), error,
                "LoadRivalProfiles");
    error.clear();
    zt::ChallengeStages stages;
    CheckLoader(zt::LoadChallengeStages(table, {"RivalPip", "RivalMaple"}, stages, &error), error,
                "LoadChallengeStages");
    error.clear();
    std::vector<zt::AchievementRow> achievements;
    CheckLoader(zt::LoadAchievementRows(table, achievements, &error), error, "LoadAchievementRows");
    return 0;
}
