// Main-thread cost of one frame of the room while the cat runs (render excluded), on the
// real SQLite store, and how fast a headless run fast-forwards.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "bench/BenchGame.hpp"

namespace {

using zt::bench::KeepRunning;
using zt::bench::TempDir;

std::unique_ptr<zt::Game> MakeGame(const std::string& dir) {
    zt::GameOptions o;
    o.dataDir = dir;
    o.headless = true;
    o.nowTicks = zt::TicksFromCivil(2026, 12, 22, 10, 0, 0);
    std::string err;
    auto g = zt::Game::Create(std::move(o), &err);
    if (!g) std::abort();
    for (int i = 0; i < 120; ++i) g->Step();  // past the walk-in
    return g;
}

void BM_RoomFrame(benchmark::State& state) {
    TempDir dir;
    auto g = MakeGame(dir.path);
    long frame = 0;
    for (auto _ : state) {
        KeepRunning(*g, frame++);
        g->Step();
    }
    g->Quit();
}
BENCHMARK(BM_RoomFrame);

// Game seconds simulated per wall-clock second, one hour of play per iteration.
void BM_HeadlessFastForwardHour(benchmark::State& state) {
    TempDir dir;
    auto g = MakeGame(dir.path);
    long frame = 0;
    double wall = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 60 * 60 * 60; ++i) {
            KeepRunning(*g, frame++);
            g->Step();
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["game_s_per_wall_s"] = 3600.0 * static_cast<double>(state.iterations()) / wall;
    g->Quit();
}
BENCHMARK(BM_HeadlessFastForwardHour)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
