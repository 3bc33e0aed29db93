// The save store under real play: the cat runs for real-time seconds at 60 frames a second
// on the SQLite store. Reports the worst main-thread hand-off of a frame's writes, over a
// fast-forwarded hour too, and the bytes the process writes, scaled to an hour of play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "bench/BenchGame.hpp"
#include "platform/prefs/SqlitePrefStore.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Passes everything through and times the end-of-frame hand-off.
class TimedStore : public zt::PrefStore {
public:
    explicit TimedStore(std::unique_ptr<zt::PrefStore> inner) : inner_(std::move(inner)) {}
    int GetInt(const std::string& k, int d) override { return inner_->GetInt(k, d); }
    void SetInt(const std::string& k, int v) override { inner_->SetInt(k, v); }
    float GetFloat(const std::string& k, float d) override { return inner_->GetFloat(k, d); }
    void SetFloat(const std::string& k, float v) override { inner_->SetFloat(k, v); }
    std::string GetString(const std::string& k, const std::string& d) override { return inner_->GetString(k, d); }
    void SetString(const std::string& k, const std::string& v) override { inner_->SetString(k, v); }
    void EndFrame() override {
        const auto t0 = Clock::now();
        inner_->EndFrame();
        const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        maxNs = std::max(maxNs, ns);
        if (ns > 10'000) ++over10us;
    }
    void Close() override { inner_->Close(); }
    std::string LastError() const override { return inner_->LastError(); }
    double maxNs = 0;
    long over10us = 0;  // how often a frame lost 10 µs, whether to the store or the machine

private:
    std::unique_ptr<zt::PrefStore> inner_;
};

long long WrittenBytes() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long v = 0;
    while (io >> key >> v)
        if (key == "wchar:") return v;
    return -1;
}

struct Run {
    zt::bench::TempDir dir;
    TimedStore* store = nullptr;
    std::unique_ptr<zt::Game> game;
    Run() {
        std::string err;
        auto sqlite = zt::SqlitePrefStore::Open(dir.path + "/save.db", &err);
        if (!sqlite) std::abort();
        auto timed = std::make_unique<TimedStore>(std::move(sqlite));
        store = timed.get();
        zt::GameOptions o;
        zt::bench::ConsentOnRecord(dir.path);
        o.dataDir = dir.path;
        o.headless = true;
        o.nowTicks = zt::TicksFromCivil(2026, 12, 22, 10, 0, 0);
        o.store = std::move(timed);
        game = zt::Game::Create(std::move(o), &err);
        if (!game) std::abort();
        zt::bench::PastTheTutorial(*game);
    }
    ~Run() { game->Quit(); }
    void Frame(long n) {
        zt::bench::KeepRunning(*game, n);
        game->Step();
    }
};

void BM_StoreRealTimePlay(benchmark::State& state) {
    const int seconds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Run run;
        const long long before = WrittenBytes();
        auto next = Clock::now();
        for (long f = 0; f < seconds * 60L; ++f) {
            run.Frame(f);
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
        run.game->Quit();
        const double bytes = static_cast<double>(WrittenBytes() - before);
        state.counters["MB_per_hour"] = bytes * (3600.0 / seconds) / 1e6;
        state.counters["max_handoff_us"] = run.store->maxNs / 1000.0;
    }
}
BENCHMARK(BM_StoreRealTimePlay)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond);

double Smallest(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
double Largest(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// The worst hand-off is a tail: one run says little, so it is run three times and reported
// as min, median and max of the runs' maxima.
void BM_StoreHandOffMaxOverFastHour(benchmark::State& state) {
    for (auto _ : state) {
        Run run;
        for (long f = 0; f < 60L * 60 * 60; ++f) run.Frame(f);
        state.counters["max_handoff_us"] = run.store->maxNs / 1000.0;
        state.counters["handoffs_over_10us"] = static_cast<double>(run.store->over10us);
    }
}
BENCHMARK(BM_StoreHandOffMaxOverFastHour)->Iterations(1)->Repetitions(3)->ComputeStatistics("min", Smallest)
    ->ComputeStatistics("max", Largest)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
