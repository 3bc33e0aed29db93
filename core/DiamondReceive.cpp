#include "core/DiamondReceive.hpp"

#include <algorithm>
#include <vector>

#include "core/CanvasComponentList.hpp"
#include "core/DiamondFlying.hpp"
#include "platform/engine/Engine.hpp"

namespace zt {
void DiamondReceive::Start() {
    // A burst shown again starts as a new copy would.
    flying_.clear();
    target.Reset();
    if (CanvasComponentList* hub = CanvasComponentList::myInstance(engine()))
        target = isDiamond ? hub->diamondIcon : isExp ? hub->expIcon : hub->goldIcon;
    CoinSpawn(number);
    StartRoutine(RemoveLater());
    if (isBackward) gameObject().SetAsFirstSibling();  // drawn behind its siblings
}

void DiamondReceive::CoinSpawn(int count) {
    if (!coinObject) return;
    size_t reuse = 0;
    for (int i = 0; i < count; ++i) {
        // Icons that have arrived are shown again before new ones are made.
        DiamondFlying* fly = nullptr;
        for (; reuse < icons_.size() && !fly; ++reuse) {
            DiamondFlying* old = icons_[reuse].Get();
            if (old && !old->gameObject().ActiveSelf() && engine().Renew(old->gameObject())) fly = old;
        }
        SceneObject* icon = fly ? &fly->gameObject() : engine().Instantiate(coinObject, gameObject());
        // Centred on the burst's own position.
        icon->SetPosition({-icon->rect.w / 2, -icon->rect.h / 2});
        if (!fly) {
            fly = icon->GetComponent<DiamondFlying>();
            if (!fly) continue;
            icons_.emplace_back(fly);
        }
        fly->control = this;
        flying_.emplace_back(fly);
        icon->SetActive(true);
    }
}

void DiamondReceive::ReturnTo(CanvasComponentList* pool) { pool_ = pool; }

void DiamondReceive::Update() {
    if (flying_.empty()) return;
    FlightFrame frame;
    frame.dt = engine().time().deltaTime;
    frame.spreadFraction = std::clamp(frame.dt * 5, 0.0f, 1.0f);
    frame.convergeFraction = std::clamp(frame.dt * 6, 0.0f, 1.0f);
    // The counter's centre is the same for every icon of the burst: found once a frame.
    frame.target = target.Get();
    frame.SetChain(gameObject());
    DiamondFlying::StepAll(flying_, frame);
}

Routine DiamondReceive::RemoveLater() {
    co_await WaitSeconds(4.0f);
    if (CanvasComponentList* pool = pool_.Get()) {
        // Icons still on their way vanish with it, as they would with a removed burst.
        for (auto& icon : icons_)
            if (DiamondFlying* fly = icon.Get()) fly->gameObject().SetActive(false);
        pool->ReturnBurst(gameObject());
    } else {
        gameObject().Destroy();
    }
}

}  // namespace zt
