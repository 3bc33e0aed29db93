// Cost on the game thread of reporting a burst of analytics events in one frame.
// Only the sending loop is timed; the writer's draining happens outside the measurement.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/analytics/FileAnalytics.hpp"

namespace {

namespace fs = std::filesystem;

// Times bursts of bare event names. The logger lives in an inner scope, so it is destroyed before
// the last line removes its file. Taking the file away at the start as well keeps a log left by an
// interrupted run out of this one.
void BM_FileAnalyticsBurst(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const fs::path path = fs::temp_directory_path() / "zt_bench_analytics.jsonl";
    fs::remove(path);
    // Short names fit the string's inline buffer, long ones allocate: mix both.
    const std::vector<std::string> names = {"Level_Up_012", "Upgrade_Collection_Golden_Collar", "Reward_X2_Coin",
                                            "Play_PvE_RivalRun_Level_3"};
    {
        zt::FileAnalytics analytics(path.string());
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            // The mask cycles through the names without a division and works because there are
            // exactly four: i = 5 gives index 1. A fifth name would never be picked.
            for (int i = 0; i < count; ++i) analytics.LogEvent(names[static_cast<size_t>(i) & 3]);
            const auto stop = std::chrono::steady_clock::now();
            // Only the span between the two clock readings is reported, which needs UseManualTime
            // at the registration. The flush below comes after the stop, so it stays out of the
            // figure.
            state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
            analytics.Flush();
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
    fs::remove(path);
}
BENCHMARK(BM_FileAnalyticsBurst)->Arg(10'000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same burst with six parameters per event. They are built once before the loop, so the timing
// covers handing them over and not constructing them.
void BM_FileAnalyticsBurstWithParams(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const fs::path path = fs::temp_directory_path() / "zt_bench_analytics_params.jsonl";
    fs::remove(path);
    const zt::AnalyticsParams params = {{"ad_platform", std::string("XY")}, {"ad_source", std::string("Network")},
                                        {"ad_unit_name", std::string("Rewarded")}, {"ad_format", std::string("Menu")},
                                        {"value", 0.0125},                         {"currency", std::string("USD")}};
    {
        zt::FileAnalytics analytics(path.string());
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < count; ++i) analytics.LogEvent("ad_impression", params);
            const auto stop = std::chrono::steady_clock::now();
            state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
            analytics.Flush();
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
    fs::remove(path);
}
BENCHMARK(BM_FileAnalyticsBurstWithParams)->Arg(10'000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
