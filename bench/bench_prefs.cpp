// What one saved value costs the frame, side by side:
//   Store_*        our store: the frame's own cost, and how long until the value is on disk;
//   SqliteAutocommit  a plain SQLite connection committing each write on the main thread;
//   JsonRewrite    rewriting a whole JSON save of ~60 keys per write (temp file, fsync, rename).
// Files go to $ZT_BENCH_DIR, else /var/tmp (a disk, where /tmp may be memory).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "platform/prefs/SqlitePrefStore.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class BenchDir {
public:
    BenchDir() {
        const char* base = std::getenv("ZT_BENCH_DIR");
        std::string pattern = std::string(base && *base ? base : "/var/tmp") + "/zt_bench_prefs_XXXXXX";
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// About as many keys as a player's save holds after a while.
std::map<std::string, std::string> SampleSave() {
    std::map<std::string, std::string> keys;
    const char* names[] = {"GoldCoin",     "Diamond",          "Experience",      "Level",
                           "MeterRunCurrent", "DistanceRun",   "Acceleration",    "MaxSpeed",
                           "PVE Rival Stage", "PVE Time Stage", "SoundSetting",   "MusicSetting",
                           "LastBackground", "CurrentCharacter", "AdsWatchedCount", "RewardTimer"};
    for (const char* n : names) keys[n] = "12";
    for (int i = 0; keys.size() < 60; ++i) keys["Item" + std::to_string(i) + "UpgradeLevel"] = "3";
    return keys;
}

// Without its folder a benchmark would write next to the root: it is skipped instead.
bool HaveDir(benchmark::State& state, const BenchDir& dir) {
    if (dir.Path().empty()) state.SkipWithError("cannot make the benchmark folder");
    return !dir.Path().empty();
}

// Our store in `dir`, holding the sample save on disk; null (the benchmark skipped) if it
// cannot be made.
std::unique_ptr<zt::SqlitePrefStore> OpenSeededStore(benchmark::State& state, const BenchDir& dir) {
    if (!HaveDir(state, dir)) return nullptr;
    std::string error;
    auto store = zt::SqlitePrefStore::Open(dir.Path() + "/prefs.db", &error);
    if (!store) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    for (const auto& [key, value] : SampleSave()) store->SetInt(key, std::stoi(value));
    store->EndFrame();
    store->WaitUntilCommitted(store->HandedGeneration(), std::chrono::seconds(10));
    return store;
}

// (a) The frame's cost of one write: SetFloat + EndFrame. Commits run meanwhile on the writer.
void Store_FrameWithOneWrite(benchmark::State& state) {
    BenchDir dir;
    auto store = OpenSeededStore(state, dir);
    if (!store) return;
    float meters = 0.f;
    for (auto _ : state) {
        meters += 0.25f;
        store->SetFloat("MeterRunCurrent", meters);
        store->EndFrame();
    }
    state.counters["commits"] = static_cast<double>(store->CommitCount());
    store->Close();
}
BENCHMARK(Store_FrameWithOneWrite);

// The same frame timed one by one, for the worst frame seen (a hand-off that met the
// writer at its buffer swap, or the thread being preempted).
void Store_FrameWithOneWriteWorst(benchmark::State& state) {
    BenchDir dir;
    auto store = OpenSeededStore(state, dir);
    if (!store) return;
    float meters = 0.f;
    double longest = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        meters += 0.25f;
        store->SetFloat("MeterRunCurrent", meters);
        store->EndFrame();
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        longest = std::max(longest, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["max_us"] = longest * 1e6;
    store->Close();
}
BENCHMARK(Store_FrameWithOneWriteWorst)->UseManualTime()->Iterations(200000);

// (a) From the write until the writer has committed it. With no pause between writes the
// writer is always inside its 50 ms merge window (the busy case); after an idle pause it
// commits at once, so that figure is the commit itself.
void Store_WriteToDiskLatency(benchmark::State& state) {
    BenchDir dir;
    auto store = OpenSeededStore(state, dir);
    if (!store) return;
    const auto pause = std::chrono::milliseconds(state.range(0));
    float meters = 0.f;
    double longest = 0;
    for (auto _ : state) {
        if (pause.count() > 0) std::this_thread::sleep_for(pause);
        auto start = Clock::now();
        meters += 0.25f;
        store->SetFloat("MeterRunCurrent", meters);
        store->EndFrame();
        if (!store->WaitUntilCommitted(store->HandedGeneration(), std::chrono::seconds(10))) {
            state.SkipWithError("commit did not happen");
            break;
        }
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        longest = std::max(longest, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["max_ms"] = longest * 1000.0;
    store->Close();
}
BENCHMARK(Store_WriteToDiskLatency)->ArgName("idle_ms")->Arg(0)->Arg(60)->UseManualTime()->Iterations(40)
    ->Unit(benchmark::kMillisecond);

// (b) Each write committed on the calling thread: WAL, synchronous=NORMAL, one INSERT OR REPLACE.
void SqliteAutocommit_PerWrite(benchmark::State& state) {
    BenchDir dir;
    if (!HaveDir(state, dir)) return;
    const std::string path = dir.Path() + "/plain.db";
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, ival INTEGER, fval REAL, sval TEXT);",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot set up the database");
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, NULL)", -1,
                       &insert, nullptr);
    auto put = [&](const std::string& key, double value) {
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(insert, 2, 2);
        sqlite3_bind_null(insert, 3);
        sqlite3_bind_double(insert, 4, value);
        int rc = sqlite3_step(insert);
        sqlite3_reset(insert);
        return rc == SQLITE_DONE;
    };
    for (const auto& [key, value] : SampleSave()) put(key, std::stod(value));
    const std::string key = "MeterRunCurrent";
    double meters = 0;
    for (auto _ : state) {
        meters += 0.25;
        if (!put(key, meters)) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}
BENCHMARK(SqliteAutocommit_PerWrite);

// (c) A careful JSON save: the whole file to a temp file, fsync, rename, fsync the folder.
void JsonRewrite_PerWrite(benchmark::State& state) {
    BenchDir dir;
    if (!HaveDir(state, dir)) return;
    const std::string path = dir.Path() + "/save.json";
    const std::string temp = path + ".tmp";
    int folder = open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
    auto save = SampleSave();
    double meters = 0;
    std::string text;
    for (auto _ : state) {
        meters += 0.25;
        save["MeterRunCurrent"] = std::to_string(meters);
        text = "{\n";
        bool first = true;
        for (const auto& [key, value] : save) {
            if (!first) text += ",\n";
            first = false;
            text += "  \"" + key + "\": " + value;  // the sample keys need no escaping
        }
        text += "\n}\n";
        int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        bool ok = fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                  fsync(fd) == 0;
        if (fd >= 0) close(fd);
        ok = ok && std::rename(temp.c_str(), path.c_str()) == 0 && fsync(folder) == 0;
        if (!ok) {
            state.SkipWithError("write failed");
            break;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(text.size());
    if (folder >= 0) close(folder);
}
BENCHMARK(JsonRewrite_PerWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
