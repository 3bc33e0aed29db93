#include "core/LoadingScreen.hpp"

#include <algorithm>

#include "platform/engine/Engine.hpp"

namespace zt {

void LoadingScreen::Start() { StartRoutine(Load()); }

void LoadingScreen::Show(float value) {
    // The last growth may pass a stop by one frame; the bar itself never shows more than full.
    t_ = value;
    if (Image* bar = fill.Get()) bar->fillAmount = std::min(value, 1.0f);
}

Routine LoadingScreen::Load() {
    Show(0);
    co_await WaitRealtime(0.2f);
    while (t_ < 0.4f) {
        co_await NextFrame();
        Show(t_ + engine().time().unscaledDeltaTime);
    }
    co_await WaitRealtime(0.3f);
    while (t_ < 1.0f) {
        co_await NextFrame();
        Show(t_ + engine().time().unscaledDeltaTime);
    }
    Show(1);
    co_await WaitRealtime(0.4f);
    engine().LoadScene(nextScene);
}

}  // namespace zt
