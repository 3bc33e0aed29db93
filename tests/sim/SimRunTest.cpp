// The balance simulator: whole runs of a few short players, read back from the run folder.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "app/tools/sim/SimPlan.hpp"
#include "app/tools/sim/SimRun.hpp"
#include "tests/support/ChildProcess.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt::test {
namespace {
namespace fs = std::filesystem;
using sim::RunGroup;
using sim::SimOptions;

// Reads the bytes unchanged, so files can be compared exactly. A file that cannot be opened gives
// an empty string, not an error, so callers must check for that themselves.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Splits plainly at commas and knows nothing of CSV quoting, so it suits only files whose cells
// hold no commas. An empty cell at the end of a line is dropped, which makes the row one cell
// shorter. A missing file gives no rows.
std::vector<std::vector<std::string>> Rows(const fs::path& file) {
    std::vector<std::vector<std::string>> rows;
    std::stringstream in(Slurp(file));
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream ls(line);
        std::string cell;
        while (std::getline(ls, cell, ',')) cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

class SimRunTest : public ::testing::Test {
protected:
    // `folder` must stay declared before `dir`, because members are initialised in order of
    // declaration and `dir` takes its path from it.
    TempFolder folder{"zt-sim"};
    fs::path dir = folder.Path();

    // Policies come from the source tree's content/sim by default. A test that writes its own with
    // WritePolicy must also point `policyDir` at `dir`.
    SimOptions Options(const std::vector<std::string>& policies, double hours, int players) {
        SimOptions o;
        o.policies = policies;
        o.policyDir = fs::path(ZT_SOURCE_DIR) / "content" / "sim";
        o.hours = hours;
        o.players = players;
        return o;
    }
    void WritePolicy(const std::string& name, const std::string& json) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a plan reads it. Writing the same name again replaces the policy.
        std::ofstream(dir / (name + ".json")) << json;
    }
    // Runs the plan into `out`; the run must end whole.
    void RunInto(const SimOptions& o, const fs::path& out, int threads) {
        // The ASSERTs leave only this helper, not the test that called it, so a caller goes on
        // after a failed run and its own checks on the files must cope with that.
        std::vector<RunGroup> groups;
        std::string error;
        ASSERT_TRUE(sim::BuildSimPlan(o, &groups, &error)) << error;
        sim::SimRun run(groups, out, threads, false, nullptr);
        sim::SimRunSummary summary;
        ASSERT_TRUE(run.Run(&summary, &error)) << error;
        ASSERT_TRUE(summary.failures.empty()) << summary.failures.front();
        ASSERT_TRUE(summary.complete);
    }
};

TEST_F(SimRunTest, SameSeedsGiveTheSameBytesOnAnyNumberOfThreadsAndOtherSeedsDiffer) {
    // Two policies give two groups of three players, so three threads have six players to share
    // out. Any dependence on which thread finishes first would change the bytes.
    SimOptions o = Options({"taps-buys-cheapest", "casual-sessions"}, 0.25, 3);
    RunInto(o, dir / "one", 1);
    RunInto(o, dir / "three", 3);
    o.seed = 2;
    RunInto(o, dir / "other", 3);
    for (const char* file : {"groups.csv", "group-0.csv", "group-0-events.csv", "group-1.csv", "group-1-events.csv"}) {
        const std::string a = Slurp(dir / "one" / file);
        // Two missing files would both read as empty and compare equal, so the first must be shown
        // to hold something.
        ASSERT_FALSE(a.empty()) << file;
        EXPECT_EQ(a, Slurp(dir / "three" / file)) << file;
    }
    EXPECT_NE(Slurp(dir / "one" / "group-0.csv"), Slurp(dir / "other" / "group-0.csv"));

    // A row per player per minute, sorted by time then player, and the players progress.
    const auto rows = Rows(dir / "one" / "group-0.csv");
    // 0.25 hours is 15 minutes, and the first row is at 60 s, not at 0. Row i = 4 is thus minute 4
    // / 3 + 1 = 2, at 120 s, for player 4 % 3 = 1.
    ASSERT_EQ(rows.size(), 15u * 3u);
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 13u);
        EXPECT_EQ(rows[i][0], std::to_string(60 * (i / 3 + 1)));
        EXPECT_EQ(rows[i][1], std::to_string(i % 3));
    }
    EXPECT_GE(std::stoi(rows.back()[4]), 5) << "level after 15 minutes of tapping";
    // Column 12 is all gold earned and column 2 the gold in hand. They differ because this policy
    // buys upgrades, so earned gold must be the greater.
    EXPECT_GT(std::stoll(rows.back()[12]), std::stoll(rows.back()[2])) << "gold earned counts what was spent too";
}

TEST_F(SimRunTest, ALockedButtonRefusesThePressAndTheRefusalIsCounted) {
    // No tutorial: the window bar shows from the start, its upgrade button locked until level 2.
    WritePolicy("eager-buyer", R"({"taps_per_second": 5, "upgrades": "cheapest"})");
    // 0.1 hours is six minutes, and so six rows for the one player. The single value in the sweep
    // below still gives just one group, group-0.
    SimOptions o = Options({"eager-buyer"}, 0.1, 1);
    o.policyDir = dir;
    o.remoteSweeps = {"Tutorial_Toggle=0"};
    RunInto(o, dir / "run", 1);
    const auto rows = Rows(dir / "run" / "group-0.csv");
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0][4], "1");
    EXPECT_EQ(rows[0][7], "0") << "nothing bought through a locked button";
    EXPECT_GE(std::stoi(rows[0][11]), 1) << "the refused press is counted";
    bool boughtLater = false;
    // Column 4 is the level and column 7 the upgrades bought. While the level is 1 the count must
    // stay at 0; a purchase in any later row sets the flag, so the first half cannot pass merely
    // because the policy never buys.
    for (const auto& r : rows) {
        if (r[4] == "1") {
            EXPECT_EQ(r[7], "0");
        }
        boughtLater = boughtLater || std::stoi(r[7]) > 0;
    }
    EXPECT_TRUE(boughtLater) << "once unlocked the same policy buys";
}

TEST_F(SimRunTest, AnUnlockFlowSweepGivesOneGroupPerFlowWithItsUnlockLevels) {
    SimOptions o = Options({"taps-buys-cheapest"}, 0.3, 1);
    // The two values after the equals sign become two groups in that order, so below the flow
    // number is also the number in the events file's name.
    o.remoteSweeps = {"UnlockFeatureFlow=0,1"};
    RunInto(o, dir / "run", 2);
    const auto groups = Rows(dir / "run" / "groups.csv");
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0][2], "UnlockFeatureFlow=0");
    EXPECT_EQ(groups[1][2], "UnlockFeatureFlow=1");

    // The level each feature opens at, per flow, from the game's own table.
    std::map<std::string, std::vector<int>> need;
    const auto table = Rows(fs::path(ZT_SOURCE_DIR) / "content" / "data" / "unlock_features.csv");
    // The order must follow the columns of unlock_features.csv: features[f] is checked against
    // column f + 1 in the row for its flow. Swapping two names here would test the wrong levels.
    const char* features[] = {"Upgrade_Unlock", "Collect_Shop_Unlock", "PVE_Sprint_Unlock",
                              "PVE_30s_Unlock", "PVE_Durable_Unlock",  "PVE_Hurdle_Unlock"};
    for (int flow = 0; flow < 2; ++flow) {
        std::map<std::string, double> levelAt;  // level:N -> time
        std::map<std::string, double> unlockAt;
        // Events are sorted into two maps by their prefix, and substr cuts off its 6 or 7
        // characters: "level:5" is kept under "5" and "unlock:Upgrade_Unlock" under
        // "Upgrade_Unlock".
        for (const auto& e : Rows(dir / "run" / ("group-" + std::to_string(flow) + "-events.csv"))) {
            if (e[2].rfind("level:", 0) == 0) levelAt[e[2].substr(6)] = std::stod(e[0]);
            if (e[2].rfind("unlock:", 0) == 0) unlockAt[e[2].substr(7)] = std::stod(e[0]);
        }
        ASSERT_EQ(unlockAt.size(), 6u) << "flow " << flow;
        for (size_t f = 0; f < 6; ++f) {
            const int level = std::stoi(table[static_cast<size_t>(flow)][f + 1]);
            const double at = unlockAt.at(features[f]);
            // Players start at level 1 without having to reach it, so there is no event time to
            // compare with; such a feature must open within the first second.
            if (level <= 1) {
                EXPECT_LT(at, 1.0) << features[f] << " opens from the start in flow " << flow;
            } else {
                ASSERT_TRUE(levelAt.count(std::to_string(level))) << features[f];
                // Exact equality is meant: the unlock must carry the same time as the level event
                // that caused it, not merely one close to it.
                EXPECT_EQ(at, levelAt.at(std::to_string(level))) << features[f] << " in flow " << flow;
            }
        }
    }
}

TEST_F(SimRunTest, SessionsCloseTheGameBetweenThemAndNothingMovesMeanwhile) {
    WritePolicy("two-visits", R"({"taps_per_second": 5, "sessions": {"starts": ["08:00", "08:30"], "minutes": 10}})");
    SimOptions o = Options({"two-visits"}, 0.75, 1);
    o.policyDir = dir;
    RunInto(o, dir / "run", 1);
    const auto rows = Rows(dir / "run" / "group-0.csv");
    ASSERT_EQ(rows.size(), 45u);
    // Minute m is in row m - 1, as rows begin at minute 1. Column 6 is the lap count.
    auto laps = [&](size_t minute) { return std::stoll(rows[minute - 1][6]); };
    EXPECT_GT(laps(10), 0);
    // The clock starts at 08:00, so the visits cover minutes 1 to 10 and 31 to 40. Rows are still
    // written while the game is closed, and from 11 to 30 they must repeat the gold of minute 10,
    // held in rows[9].
    for (size_t m = 11; m <= 30; ++m) EXPECT_EQ(rows[m - 1][2], rows[9][2]) << "gold at minute " << m;
    EXPECT_EQ(laps(30), laps(10));
    EXPECT_GT(laps(40), laps(30)) << "the second visit plays on from the save";
    EXPECT_EQ(laps(45), laps(40));
}

// Each case breaks one rule: wrong type, out of range, unknown word, time without its leading
// zero, misspelt key, or a name unlike the file's. Array entries are named by index, so "Marathon"
// is challenges[1]. Visits at 08:00 and 08:10 lasting 20 minutes overlap, and the message blames
// the length.
TEST_F(SimRunTest, ABadPolicyFileIsNamedWithItsFieldAndNothingRuns) {
    const struct {
        const char* json;
        const char* field;
    } cases[] = {
        {R"({"taps_per_second": "fast"})", "\"taps_per_second\""},
        {R"({"taps_per_second": 500})", "\"taps_per_second\""},
        {R"({"upgrades": "dearest"})", "\"upgrades\""},
        {R"({"challenges": ["RivalRun", "Marathon"]})", "\"challenges[1]\""},
        {R"({"rewarded_ads": {"watch": true, "fill_rate": 1.5}})", "\"rewarded_ads.fill_rate\""},
        {R"({"autorun": "ads"})", "\"autorun\""},
        {R"({"sessions": {"starts": ["8:00"], "minutes": 20}})", "\"sessions.starts[0]\""},
        {R"({"sessions": {"starts": ["08:00", "08:10"], "minutes": 20}})", "\"sessions.minutes\""},
        {R"({"tap_per_second": 5})", "\"tap_per_second\""},
        {R"({"name": "someone-else"})", "\"name\""},
    };
    for (const auto& c : cases) {
        WritePolicy("bad", c.json);
        SimOptions o = Options({"bad"}, 1, 1);
        o.policyDir = dir;
        std::vector<RunGroup> groups;
        std::string error;
        EXPECT_FALSE(sim::BuildSimPlan(o, &groups, &error)) << c.json;
        EXPECT_NE(error.find((dir / "bad.json").string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << c.json << " -> " << error;
    }
    // The object is never closed, so parsing itself fails and there is no field to name.
    WritePolicy("bad", "{\"taps_per_second\": 5,");
    std::vector<RunGroup> groups;
    std::string error;
    SimOptions o = Options({"bad"}, 1, 1);
    o.policyDir = dir;
    EXPECT_FALSE(sim::BuildSimPlan(o, &groups, &error));
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;

    // The program says so and writes no run folder.
    ChildProcess child;
    ASSERT_TRUE(child.Spawn(BuiltProgram("zoomtail-sim"),
                            {"--policy", "bad", "--policy-dir", dir.string(), "--out", (dir / "run").string()}));
    EXPECT_EQ(child.Wait(), 64);
    EXPECT_NE(child.Errors().find("bad.json"), std::string::npos) << child.Errors();
    EXPECT_FALSE(fs::exists(dir / "run"));
}

TEST_F(SimRunTest, AStopKeepsTheWholeMinutesDoneAndSaysWhatIsPartial) {
    // Long enough that it cannot end before the signal.
    ChildProcess child;
    ASSERT_TRUE(child.Spawn(BuiltProgram("zoomtail-sim"), {"--policy", "taps-buys-cheapest", "--players", "2", "--hours",
                                                           "50", "--threads", "2", "--out", (dir / "run").string()},
                            {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}));
    // Wait for the first minutes to be simulated: the scratch games must be running.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    child.Terminate();
    // Wait gives this same number whether the program exits with it or is killed outright by the
    // signal. The INTERRUPTED.txt check below is what shows that it caught the signal and wound
    // down.
    EXPECT_EQ(child.Wait(), 128 + SIGTERM) << child.Errors();
    EXPECT_NE(Slurp(dir / "run" / "INTERRUPTED.txt").find("group 0: 2 of 2 players"), std::string::npos);
    const auto rows = Rows(dir / "run" / "group-0.csv");
    ASSERT_FALSE(rows.empty());
    int64_t last = 0;
    for (const auto& r : rows) {
        // Thirteen cells in each row and times on whole minutes show that no line was cut short
        // and no half-done minute was written.
        ASSERT_EQ(r.size(), 13u);
        EXPECT_EQ(std::stoll(r[0]) % 60, 0);
        last = std::max<int64_t>(last, std::stoll(r[0]));
    }
    // Fifty hours are 180000 s. Ending below that proves the signal cut the run short, so the
    // checks above were made on a partial run.
    EXPECT_LT(last, 50 * 3600);
}

}  // namespace
}  // namespace zt::test
