#include "core/DiamondReceive.hpp"

#include <vector>

#include "core/CanvasComponentList.hpp"
#include "core/DiamondFlying.hpp"
#include "platform/engine/Engine.hpp"

namespace zt {
namespace {
Vec2 CentreOf(const SceneObject& o) {
    const RectF r = o.WorldRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}
}  // namespace

void DiamondReceive::Start() {
    if (CanvasComponentList* hub = CanvasComponentList::myInstance(engine()))
        target = isDiamond ? hub->diamondIcon : isExp ? hub->expIcon : hub->goldIcon;
    CoinSpawn(number);
    StartRoutine(RemoveLater());
    if (isBackward) {
        // Drawn behind its siblings: every other sibling moves after it, keeping their order.
        if (SceneObject* parent = gameObject().Parent()) {
            std::vector<SceneObject*> others;
            for (int i = 0; i < parent->ChildCount(); ++i)
                if (parent->Child(i) != &gameObject()) others.push_back(parent->Child(i));
            for (SceneObject* o : others) o->SetAsLastSibling();
        }
    }
}

void DiamondReceive::CoinSpawn(int count) {
    if (!coinObject) return;
    for (int i = 0; i < count; ++i) {
        SceneObject* icon = engine().Instantiate(coinObject, gameObject());
        // Centred on the burst's own position.
        icon->SetPosition({-icon->rect.w / 2, -icon->rect.h / 2});
        if (auto* fly = icon->GetComponent<DiamondFlying>()) {
            fly->control = this;
            flying_.emplace_back(fly);
        }
    }
}

void DiamondReceive::Update() {
    if (flying_.empty()) return;
    // The counter's centre is the same for every icon of the burst: found once a frame.
    const SceneObject* to = target.Get();
    Vec2 goal;
    if (to) goal = CentreOf(*to);
    const float dt = engine().time().deltaTime;
    size_t kept = 0;
    for (size_t i = 0; i < flying_.size(); ++i) {
        DiamondFlying* icon = flying_[i].Get();
        if (icon && icon->Step(dt, to ? &goal : nullptr)) flying_[kept++] = flying_[i];
    }
    flying_.resize(kept);
}

Routine DiamondReceive::RemoveLater() {
    co_await WaitSeconds(4.0f);
    gameObject().Destroy();
}

}  // namespace zt
