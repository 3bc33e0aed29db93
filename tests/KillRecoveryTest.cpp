// Kills the real game process at random moments while the cat runs and checks that the
// save survives: it opens, passes SQLite's integrity check, no counter goes backwards and
// no write answered more than 100 ms before the kill is missing.
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/ChildProcess.hpp"
#include "tests/support/TempFolder.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Gives "ok", the first problem found, or "cannot open". Opening read-write without the create
// flag makes a missing save an error instead of a new empty database, and lets SQLite finish
// recovery that a killed writer left behind.
std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open";
    }
    std::string result;
    sqlite3_stmt* st = nullptr;
    // A sound database answers with the single row "ok". If preparing or stepping fails, the
    // result stays empty, which also differs from "ok".
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    // The statement must go before the connection, since sqlite3_close refuses to close while one
    // is still open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return result;
}

// A key not yet written counts as 0, as in the first round. An empty answer, such as from a
// process that is gone, is reported as a failure.
long long ToLong(const std::string& s) {
    if (s == "absent") return 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    EXPECT_TRUE(end && *end == '\0' && !s.empty()) << "not a number: " << s;
    return v;
}

TEST(KillRecovery, SaveSurvivesAHundredKillsWhileTheCatRuns) {
    const std::string exe = zt::test::BuiltProgram("zoomtail");
    ASSERT_TRUE(std::filesystem::exists(exe)) << exe;
    zt::test::TempFolder folder("zt-kill");
    ASSERT_FALSE(folder.Path().empty());
    const std::string dir = folder.Path();
    // The fixed seed repeats the same delays on each run, though what the game is doing at the
    // kill still depends on timing.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> killAfterMs(120, 600);

    long long safeGold = 0, safeLevel = 0, safeProbe = 0;  // answered > 100 ms before a kill
    long long probe = 0;
    for (int round = 0; round < 100; ++round) {
        if (round > 0) {
            // Checked before the next process starts, while the file is as the kill left it.
            ASSERT_EQ(IntegrityCheck(dir + "/save.db"), "ok") << "round " << round;
        }
        zt::test::ChildProcess child;
        ASSERT_TRUE(child.Spawn(exe, {"--headless", "--data-dir", dir, "--seed", std::to_string(round + 1)}));
        const long long gold = ToLong(child.Ask("get int GoldCoin"));
        const long long level = ToLong(child.Ask("get int Level"));
        const long long seenProbe = ToLong(child.Ask("get int Probe"));
        ASSERT_FALSE(gold < safeGold) << "gold went back in round " << round;
        ASSERT_FALSE(level < safeLevel) << "level went back in round " << round;
        ASSERT_GE(seenProbe, safeProbe) << "a write older than 100 ms was lost in round " << round;
        // Numbers already sent are not reused. If 40 was sent but the save holds 38, the next
        // probe is 41.
        probe = std::max(probe, seenProbe);

        struct Seen {
            Clock::time_point at;
            long long gold, level, probe;
        };
        std::vector<Seen> seen;
        const auto start = Clock::now();
        const auto killAt = start + std::chrono::milliseconds(killAfterMs(rng));
        while (Clock::now() < killAt) {
            ++probe;
            if (child.Ask("set int Probe " + std::to_string(probe)) != "ok") break;
            child.Ask("tap 2");
            child.Ask("advance 0.5");
            const std::string g = child.Ask("get int GoldCoin");
            const std::string l = child.Ask("get int Level");
            if (g.empty() || l.empty()) break;
            // Stamped after the answers have arrived, so a sample is never taken for older than it
            // is.
            seen.push_back({Clock::now(), ToLong(g), ToLong(l), probe});
        }
        const auto killed = Clock::now();
        child.Kill();
        // Samples are in time order, so the first one that is too young ends the loop. With
        // samples 250, 130 and 60 ms before the kill, the first two raise the bounds and the third
        // does not.
        for (const Seen& s : seen) {
            if (killed - s.at < std::chrono::milliseconds(100)) break;
            safeGold = std::max(safeGold, s.gold);
            safeLevel = std::max(safeLevel, s.level);
            safeProbe = std::max(safeProbe, s.probe);
        }
    }
    EXPECT_EQ(IntegrityCheck(dir + "/save.db"), "ok");
    EXPECT_GT(safeGold, 0) << "the cat never earned anything: the check saw no progress";
}

// A confirmed `set` is on its way to the disk before its answer, even with no frame after it.
TEST(KillRecovery, AConfirmedSetSurvivesAKillWithNoFrameAfterIt) {
    const std::string exe = zt::test::BuiltProgram("zoomtail");
    // mkdtemp writes the final name into this array, so it cannot be a string literal.
    char tmpl[] = "/tmp/zt-kill-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    {
        zt::test::ChildProcess child;
        ASSERT_TRUE(child.Spawn(exe, {"--headless", "--data-dir", dir}));
        ASSERT_EQ(child.Ask("set int IdleValue 5"), "ok");
        ASSERT_EQ(child.Ask("set string \"Idle Text\" \"two words\""), "ok");
        // Waits past the 100 ms allowance without sending anything, so no later command can be
        // what brings the writes to disk.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        child.Kill();
    }
    zt::test::ChildProcess again;
    ASSERT_TRUE(again.Spawn(exe, {"--headless", "--data-dir", dir}));
    EXPECT_EQ(again.Ask("get int IdleValue"), "5");
    EXPECT_EQ(again.Ask("get string \"Idle Text\""), "two words");
    EXPECT_EQ(again.Ask("quit"), "ok");
    std::filesystem::remove_all(dir);
}

}  // namespace
