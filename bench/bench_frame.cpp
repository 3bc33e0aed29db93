// Main-thread cost of one frame of the room while the cat runs (render excluded), on the
// real SQLite store, and how fast a headless run fast-forwards.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "app/lib/RaceCommands.hpp"
#include "bench/BenchGame.hpp"
#include "challenges/PVEGameSceneControl.hpp"
#include "core/CanvasComponentList.hpp"
#include "core/GameEvents.hpp"
#include "core/SaveKeys.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace {

using zt::bench::KeepRunning;
using zt::bench::TempDir;

std::unique_ptr<zt::Game> MakeGame(const std::string& dir, bool ownsAutorun = false) {
    zt::GameOptions o;
    zt::bench::ConsentOnRecord(dir);
    o.dataDir = dir;
    o.headless = true;
    o.nowTicks = zt::TicksFromCivil(2026, 12, 22, 10, 0, 0);
    std::string err;
    auto g = zt::Game::Create(std::move(o), &err);
    if (!g) std::abort();
    zt::bench::PastTheTutorial(*g);
    // Autorun is a reward: an owner of it for good, as a pack buyer is, from the first frame.
    if (ownsAutorun) g->engine().Require<zt::PrefStore>().Set(zt::keys::AutorunUnlocked, 1);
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

// One frame of a rival race while both cats run: the runner, the rival's run, the race's
// watch, the zoom framing both and the track's layers. The stage is made long enough that no
// run of the benchmark reaches its finish.
void BM_RaceFrame(benchmark::State& state) {
    TempDir dir;
    auto g = MakeGame(dir.path);
    g->prefs().SetInt("Level", 2);  // rival races open at level 3
    if (!zt::StartRaceStage(*g, zt::RunningType::RivalRun, 0).empty()) std::abort();
    auto* race = dynamic_cast<zt::PVEGameSceneControl*>(zt::CanvasComponentList::myInstance(g->engine())->PVE.Get());
    if (!race) std::abort();
    race->currentLevel.meter = 1e7f;
    race->finishMeter = 1e7f;
    for (int i = 0; i < 120; ++i) g->Step();  // past the walk-in: the start control shows
    race->ReadyGoClick();
    for (int i = 0; i < 120; ++i) g->Step();  // past the go sign
    if (race->stage() != zt::PVEGameSceneControl::Stage::Running || !race->rival) std::abort();
    long frame = 0;
    for (auto _ : state) {
        KeepRunning(*g, frame++);
        g->Step();
    }
    if (race->stage() != zt::PVEGameSceneControl::Stage::Running) state.SkipWithError("the race ended");
    g->Quit();
}
BENCHMARK(BM_RaceFrame);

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

// The calling thread's processor time: a thread that waits for a core is not charged.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A game on autorun, nobody at the keys, counting the laps it pays.
struct AutorunGame {
    TempDir dir;
    std::unique_ptr<zt::Game> game = MakeGame(dir.path, true);
    zt::GameMaster* gm = zt::GameMaster::myInstance(game->engine());
    long laps = 0;
    zt::Event<zt::LapPaid>::Subscription counting =
        zt::GameEvents::Of(game->engine()).lapPaid.Subscribe([this](const zt::LapPaid&) { ++laps; });
    AutorunGame() {
        if (!gm) std::abort();
        gm->AutoRunTurnOn(true);
    }
    ~AutorunGame() { game->Quit(); }
    // One game minute; returns the processor seconds it took.
    double Minute() {
        const double t0 = ThreadSeconds();
        for (int i = 0; i < 60 * 60; ++i) game->Step();
        return ThreadSeconds() - t0;
    }
    int Objects() const { return CountObjects(game->engine().Root()) - 1; }  // the hidden root is not the scene's
};

// Game hour 10 against hour 1 on autorun, so a cost or a scene that grows with play shows.
// One game is first played through nine hours; then a fresh game's hour 1 and the old
// game's hour 10 run a minute each in turn, so that both meet the same load on this shared
// machine (an hour takes a tenth of a second, shorter than the machine's busy spells), and
// the hour figures are the median minutes. The laps paid show how much more the cat does
// in hour 10: it runs faster, and every lap sends its reward icons flying.
void BM_AutorunTenHours(benchmark::State& state) {
    for (auto _ : state) {
        AutorunGame late;
        for (int minute = 0; minute < 9 * 60; ++minute) late.Minute();
        AutorunGame early;
        const long lateLaps0 = late.laps;
        std::vector<double> hour1, hour10;
        for (int minute = 0; minute < 60; ++minute) {
            hour1.push_back(early.Minute());
            hour10.push_back(late.Minute());
        }
        const double first = Median(hour1) * 60, last = Median(hour10) * 60;
        state.counters["hour1_s"] = first;
        state.counters["hour10_s"] = last;
        state.counters["hour10_over_hour1"] = last / first;
        state.counters["laps_hour1"] = static_cast<double>(early.laps);
        state.counters["laps_hour10"] = static_cast<double>(late.laps - lateLaps0);
        state.counters["objects_hour1"] = early.Objects();
        state.counters["objects_hour10"] = late.Objects();
        state.counters["level_reached"] = late.gm->level;
    }
}
BENCHMARK(BM_AutorunTenHours)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
