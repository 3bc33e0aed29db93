// What one drawn room frame costs on the software renderer (logic, draw list and pixels),
// with the camera at rest and while it zooms: a zoom changes every world command's size,
// so the whole world is redrawn each frame (from the pictures made for the base view).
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
    zt::bench::ConsentOnRecord(dir.path);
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
    zt::bench::PastTheTutorial(*g);
    for (int i = 0; i < 120; ++i) g->Step();
    zt::Camera* cam = g->engine().Find<zt::Camera>();
    const bool zooming = state.range(0) == 1;
    long frame = 0;
    double built = 0, copied = 0, dirty = 0, calls = 0, cmdsn = 0;
    for (auto _ : state) {
        KeepRunning(*g, frame++);
        g->Step();
        if (cam) cam->orthographicSize = zooming ? 5 + std::sin(static_cast<float>(frame) * 0.05f) : 4;
        if (!r->Render(g->Draw(), &err)) state.SkipWithError(err.c_str());
        const auto& st = r->Painter().LastFrame();
        built += st.layersBuilt; copied += st.layersCopied; dirty += static_cast<double>(st.dirtyPixels); calls += st.geometryCalls; cmdsn += st.commandsDrawn;
    }
    state.counters["built"] = built / static_cast<double>(state.iterations());
    state.counters["copied"] = copied / static_cast<double>(state.iterations());
    state.counters["dirtyMpx"] = dirty / 1e6 / static_cast<double>(state.iterations());
    state.counters["geo"] = calls / static_cast<double>(state.iterations());
    state.counters["cmds"] = cmdsn / static_cast<double>(state.iterations());
    state.counters["rasters_per_frame"] =
        static_cast<double>(r->Painter().ArtRasterCount()) / static_cast<double>(state.iterations());
    g->Quit();
}
BENCHMARK(BM_RoomRender)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
