// The save against the faults that lock a player out or lose progress: a kill at every
// write of a checkpoint, a disk that fills up during play. Both use the fault-injecting
// file layer of tests/support/FaultVfs.hpp in-process (no root, no mounts needed).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "platform/prefs/SqlitePrefStore.hpp"
#include "tests/support/FaultVfs.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt {
namespace {

using namespace std::chrono_literals;
namespace fv = test::fault_vfs;

// Ten batches of forty 90-byte values come to 36,000 bytes before any overhead, which gives the
// checkpoint enough page writes to be killed at forty different ones.
constexpr int kBatches = 10;
constexpr int kKeysPerBatch = 40;

std::string KeyName(int batch, int k) { return "Item" + std::to_string(batch) + "_" + std::to_string(k) + "Unlocked"; }
// The value follows from the batch and key alone, so the parent can work out what a killed child
// had written. Batch 2, key 15 gives (14 + 15) % 26 = 3, a run of ninety 'd'.
std::string ValueOf(int batch, int k) { return std::string(90, static_cast<char>('a' + (batch * 7 + k) % 26)); }

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    // Without the create flag a missing file is an error; SQLite would otherwise make an empty
    // database that passes the check.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            // The text belongs to the statement, so it is copied before the finalize below. Only
            // the first row is read: it is "ok" for a sound file and a problem otherwise.
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

// Writes kBatches confirmed commits, then closes, which checkpoints the log into the file;
// the process kills itself at write number `killAt` of the main file.
[[noreturn]] void PlayThenCheckpoint(const std::string& path, int killAt) {
    SqlitePrefStore::Options options;
    options.vfs = fv::Register();
    options.commitInterval = 0ms;
    std::string error;
    auto store = SqlitePrefStore::Open(path, &error, options);
    // The exit codes tell the parent what went wrong: 2 for a failed open, 3 for a commit that did
    // not arrive, 0 for a checkpoint that ended before the kill. _exit also keeps the forked copy
    // from running the test program's own exit handlers.
    if (!store) _exit(2);
    for (int b = 0; b < kBatches; ++b) {
        for (int k = 0; k < kKeysPerBatch; ++k) store->SetString(KeyName(b, k), ValueOf(b, k));
        store->SetInt("PlayTimeCount", b + 1);
        store->EndFrame();
        // Each batch is confirmed before the next begins, so the parent may demand all ten
        // whatever write the kill lands on.
        if (!store->WaitUntilCommitted(store->HandedGeneration(), 10s)) _exit(3);
    }
    // The count restarts here, so main-file writes made during the open and the batches do not use
    // up killAt.
    fv::mainWrites = 0;
    fv::killAtMainWrite = killAt;
    store->Close();
    _exit(0);
}

TEST(SaveReliability, AKillAtEachWriteOfACheckpointLeavesASaveThatOpensWithEverything) {
    constexpr int kKillPoints = 40;
    int killed = 0;
    for (int killAt = 1; killAt <= kKillPoints; ++killAt) {
        SCOPED_TRACE("killed at write " + std::to_string(killAt) + " of the checkpoint");
        test::TempFolder dir("zt-ckpt");
        const std::string path = dir.Path() + "/save.db";
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The fault settings change in the child's memory only; the parent reopens the save
        // without them.
        if (child == 0) PlayThenCheckpoint(path, killAt);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Any other ending means that no kill took place and this round proved nothing.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the checkpoint ended before write " << killAt << " (status " << status << ")";
        ++killed;

        std::string error;
        SqlitePrefStore::Failure failure = SqlitePrefStore::Failure::None;
        auto store = SqlitePrefStore::Open(path, &error, {}, &failure);
        ASSERT_TRUE(store) << error;
        EXPECT_EQ(store->GetInt("PlayTimeCount", 0), kBatches);
        int missing = 0;
        for (int b = 0; b < kBatches; ++b) {
            // Each comparison adds 0 or 1, so one number covers all 400 values.
            for (int k = 0; k < kKeysPerBatch; ++k) missing += store->GetString(KeyName(b, k), "") != ValueOf(b, k);
        }
        EXPECT_EQ(missing, 0);
        // The store lets go of the save before SQLite opens it directly for the check.
        store->Close();
        EXPECT_EQ(IntegrityCheck(path), "ok");
    }
    EXPECT_EQ(killed, kKillPoints);
}

// A second copy started while the first one is in its checkpoint is told "in use".
TEST(SaveReliability, ASecondCopyDuringACheckpointIsToldTheSaveIsInUse) {
    test::TempFolder dir("zt-ckpt");
    const std::string path = dir.Path() + "/save.db";
    // The child sends one byte once it holds the save with a confirmed commit, so the second open
    // cannot come too early.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        SqlitePrefStore::Options options;
        options.commitInterval = 0ms;
        std::string error;
        auto store = SqlitePrefStore::Open(path, &error, options);
        if (!store) _exit(2);
        for (int k = 0; k < 400; ++k) store->SetString(KeyName(0, k), ValueOf(0, k));
        store->EndFrame();
        if (!store->WaitUntilCommitted(1, 10s)) _exit(3);
        const char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(4);
        pause();  // holds the lock, its log unmerged, until killed
        _exit(0);
    }
    // With the parent's write end closed, a child that dies early makes the read return 0 and the
    // test fail, where it would otherwise wait forever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    std::string error;
    SqlitePrefStore::Failure failure = SqlitePrefStore::Failure::None;
    auto second = SqlitePrefStore::Open(path, &error, {}, &failure);
    EXPECT_FALSE(second);
    EXPECT_EQ(failure, SqlitePrefStore::Failure::InUse);
    EXPECT_NE(error.find("in use by another running copy"), std::string::npos) << error;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

// Counts the main file and SQLite's write-ahead log together, since either can grow.
std::int64_t SaveBytes(const std::string& path) { return fv::detail::SizeOf(path) + fv::detail::SizeOf(path + "-wal"); }

TEST(SaveReliability, AFullDiskDuringPlayIsReportedAndLosesNothingOnceSpaceReturns) {
    test::TempFolder dir("zt-full");
    const std::string path = dir.Path() + "/save.db";
    SqlitePrefStore::Options options;
    options.vfs = fv::Register();
    // Short intervals let many commits and retries fall within the 300 frames of about a
    // millisecond each.
    options.commitInterval = 5ms;
    options.retryInterval = 10ms;
    std::string error;
    auto store = SqlitePrefStore::Open(path, &error, options);
    ASSERT_TRUE(store) << error;
    for (int k = 0; k < 200; ++k) store->SetString(KeyName(0, k), ValueOf(0, k));
    store->EndFrame();
    ASSERT_TRUE(store->WaitUntilCommitted(store->HandedGeneration(), 10s));

    // The disk is full from here: the save may not take a byte more than it has now.
    const std::int64_t before = SaveBytes(path);
    fv::quotaPath = path;
    fv::quota = before;
    std::int64_t largest = before;
    bool reported = false;
    // Two keys are overwritten on every frame, and every tenth frame adds a new one, thirty in
    // all, so the save also needs room it does not have.
    for (int frame = 1; frame <= 300; ++frame) {
        store->SetInt("PlayTimeCount", frame);
        store->SetFloat("MeterRunCurrent", static_cast<float>(frame) * 0.5f);
        if (frame % 10 == 0) store->SetString("Fresh" + std::to_string(frame), std::string(120, 'f'));
        store->EndFrame();
        // Remembered across frames, so the message counts whenever it appears.
        reported = reported || store->LastError().find("the disk is full") != std::string::npos;
        largest = std::max(largest, SaveBytes(path));
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(reported) << "nothing told the player the save was not written";
    // If nothing were waiting here, the quota would not have held any write back and the recovery
    // below would show nothing.
    EXPECT_LT(store->CommittedGeneration(), store->HandedGeneration());
    EXPECT_EQ(store->GetInt("PlayTimeCount", 0), 300);  // the game went on with its values

    // Space returns: what was kept goes out without a new write, and the files stay small.
    fv::quota = -1;
    // The deadline turns a store that never recovers into a failed check instead of an endless
    // loop.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (store->CommittedGeneration() < store->HandedGeneration() && std::chrono::steady_clock::now() < deadline) {
        largest = std::max(largest, SaveBytes(path));
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(store->CommittedGeneration(), store->HandedGeneration());
    EXPECT_EQ(store->LastError(), "");
    largest = std::max(largest, SaveBytes(path));
    // Failed attempts must not pile up in the log: at every sample, during the fault and after it,
    // the files stay within twice their size before it.
    EXPECT_LE(largest, 2 * before) << "before the fault " << before << " bytes";
    store->Close();
    EXPECT_EQ(store->LastError(), "");

    store = SqlitePrefStore::Open(path, &error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->GetInt("PlayTimeCount", 0), 300);
    // 300 * 0.5 is exactly 150 as a float, so plain equality works.
    EXPECT_EQ(store->GetFloat("MeterRunCurrent", 0.f), 150.f);
    // Counts the thirty keys added while the disk was full and the 200 written before it, so
    // neither old nor new progress may be missing.
    int lost = 0;
    for (int frame = 10; frame <= 300; frame += 10) lost += store->GetString("Fresh" + std::to_string(frame), "").empty();
    for (int k = 0; k < 200; ++k) lost += store->GetString(KeyName(0, k), "") != ValueOf(0, k);
    EXPECT_EQ(lost, 0);
}

}  // namespace
}  // namespace zt
