// Main-thread cost of one frame of the room while the cat runs (render excluded), on the
// real SQLite store, and how fast a headless run fast-forwards.
#include <benchmark/benchmark.h>

#include <algorithm>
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

int CountObjects(const zt::SceneObject& o) {
    int n = 1;
    for (int i = 0; i < o.ChildCount(); ++i) n += CountObjects(*o.Child(i));
    return n;
}

// Ten game hours on autorun, nobody at the keys: what each hour costs and how many objects
// the scene holds, so a cost or a scene that grows with play shows as hour 10 against hour 1.
void BM_AutorunTenHours(benchmark::State& state) {
    for (auto _ : state) {
        TempDir dir;
        auto g = MakeGame(dir.path);
        zt::GameMaster* gm = zt::GameMaster::myInstance(g->engine());
        if (!gm) std::abort();
        gm->AutoRunTurnOn(true);
        double first = 0, last = 0, slowest = 0;
        int objectsFirst = 0, objectsLast = 0;
        for (int hour = 1; hour <= 10; ++hour) {
            const auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < 60 * 60 * 60; ++i) g->Step();
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            const int objects = CountObjects(g->engine().Root()) - 1;  // the hidden root is not the scene's
            if (hour == 1) {
                first = s;
                objectsFirst = objects;
            }
            last = s;
            objectsLast = objects;
            slowest = std::max(slowest, s);
        }
        state.counters["hour1_s"] = first;
        state.counters["hour10_s"] = last;
        state.counters["hour10_over_hour1"] = last / first;
        state.counters["slowest_hour_s"] = slowest;
        state.counters["objects_hour1"] = objectsFirst;
        state.counters["objects_hour10"] = objectsLast;
        state.counters["level_reached"] = gm->level;
        g->Quit();
    }
}
BENCHMARK(BM_AutorunTenHours)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
