// What one drawn room frame costs on the software renderer (logic, draw list and pixels),
// with the camera at rest and while it zooms: a zoom changes every world command's size,
// so the world's pictures are rasterised again each frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "bench/BenchGame.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/sdl/OffscreenRenderer.hpp"

namespace {

using zt::bench::KeepRunning;
using zt::bench::TempDir;

// Arg 0: the view held at the base size; 1: the view size changing every frame.
void BM_RoomRender(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    TempDir dir;
    zt::GameOptions o;
    o.dataDir = dir.path;
    o.headless = true;
    o.nowTicks = zt::TicksFromCivil(2026, 12, 22, 10, 0, 0);
    std::string err;
    auto g = zt::Game::Create(std::move(o), &err);
    auto r = zt::OffscreenRenderer::Create(&err);
    if (!g || !r) {
        state.SkipWithError(err.c_str());
        return;
    }
    for (int i = 0; i < 120; ++i) g->Step();
    zt::Camera* cam = g->engine().Find<zt::Camera>();
    const bool zooming = state.range(0) == 1;
    long frame = 0;
    for (auto _ : state) {
        KeepRunning(*g, frame++);
        g->Step();
        if (cam) cam->orthographicSize = zooming ? 5 + std::sin(static_cast<float>(frame) * 0.05f) : 4;
        if (!r->Render(g->Draw(), &err)) state.SkipWithError(err.c_str());
    }
    state.counters["rasters_per_frame"] =
        static_cast<double>(r->Painter().ArtRasterCount()) / static_cast<double>(state.iterations());
    g->Quit();
}
BENCHMARK(BM_RoomRender)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
