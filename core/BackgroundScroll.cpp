/*
 * Each frame turns the runner's speed into a step, adds it to the running offset and writes a
 * float copy to the image.
 */
#include "core/BackgroundScroll.hpp"

#include <algorithm>
#include <cmath>

#include "core/GameMaster.hpp"
#include "core/PlayerController.hpp"
#include "core/SafeMath.hpp"
#include "platform/engine/Engine.hpp"

namespace zt {

void BackgroundScroll::Start() { renderers = gameObject().GetComponent<Image>(); }

const GameMaster* BackgroundScroll::Master() {
    GameMaster* gm = master_.Get();
    if (!gm || gm->gameObject().IsDestroyed()) {
        gm = GameMaster::myInstance(engine());
        master_ = gm;
    }
    return gm;
}

void BackgroundScroll::Update() {
    const GameMaster* gm = Master();
    const PlayerController* p = gm ? gm->player.Get() : nullptr;
    if (p && p->currentSpeed > 0) {
        // The inner max keeps the upper bound from falling below 0, which std::clamp does not
        // allow.
        const float moving = std::clamp(p->currentMovingValue, 0.0f, std::max(maxSpeed, 0.0f));
        // At 0.02 s per frame, scrollSpeed 1, moving 10 and movementSpeed 1 the step is 0.005, so
        // 200 frames make one repeat.
        const double step = static_cast<double>(engine().time().deltaTime) * scrollSpeed * moving * 0.025 *
                            p->movementSpeed;
        // A NaN or infinite step, once added, would stay in offset_ until a reset.
        if (std::isfinite(step)) {
            offset_ = WrapFmod(offset_ + step, 1.0);
            if (offset_ < 0) offset_ += 1.0;
            // Adding 1 to a tiny negative such as -1e-20 gives exactly 1.0.
            if (!(offset_ < 1.0)) offset_ = 0;
        }
    }
    savedOffset = {static_cast<float>(offset_), 0};
    // A float of a value just below 1 can round up to 1, which is the same place as 0.
    if (!(savedOffset.x < 1.0f)) savedOffset.x = 0;
    if (Image* layer = renderers.Get()) layer->textureOffset = savedOffset;
}

void BackgroundScroll::ResetOffset() {
    offset_ = 0;
    savedOffset = {};
    if (Image* layer = renderers.Get()) layer->textureOffset = {};
}

}  // namespace zt
