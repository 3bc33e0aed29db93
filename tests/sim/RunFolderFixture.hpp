#pragma once
// A hand-made run folder, as the simulator writes one: groups.csv and, per group, its samples
// and first-time events. Rows are given as CSV text; SampleRow fills the columns the report
// does not read with zeros.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TempFolder.hpp"

namespace zt::test {

inline const char* kSampleHeader =
    "time_s,player,gold,diamonds,level,experience,laps,upgrades,boosts_active,stages_cleared,ads_watched,"
    "refusals,gold_earned\n";

inline std::string SampleRow(double time_s, int player, int level, int upgrades, double goldEarned) {
    auto num = [](double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    };
    return num(time_s) + "," + std::to_string(player) + ",0,0," + std::to_string(level) + ",0,0," +
           std::to_string(upgrades) + ",0,0,0,0," + num(goldEarned) + "\n";
}

class RunFolderFixture {
public:
    RunFolderFixture() : temp_("zt-simreport") {}

    const std::filesystem::path Dir() const { return temp_.Path(); }

    // `rows`: group,policy,remote,content,players,seed,hours lines.
    void Groups(const std::string& rows) { Write("groups.csv", "group,policy,remote,content,players,seed,hours\n" + rows); }
    void Samples(const std::string& group, const std::string& rows) {
        Write("group-" + group + ".csv", kSampleHeader + rows);
    }
    void Events(const std::string& group, const std::string& rows) {
        Write("group-" + group + "-events.csv", "time_s,player,event\n" + rows);
    }

    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(Dir() / name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(Dir() / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    bool Has(const std::string& name) const { return std::filesystem::exists(Dir() / name); }

private:
    TempFolder temp_;
};

}  // namespace zt::test
