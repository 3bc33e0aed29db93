#pragma once
// Scrolls one background layer in proportion to the runner's speed, so the room and the
// race feel in motion. The offset is a fraction of the layer's repeat, kept within [0, 1).
#include "platform/engine/Component.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class GameMaster;

class BackgroundScroll : public Component {
    ZT_COMPONENT(BackgroundScroll)
public:
    float scrollSpeed = 1;
    float maxSpeed = 10;  // m/s: faster running scrolls no faster
    Ref<Image> renderers;  // the layer, found on this object when it starts
    Vec2 savedOffset;

    void Start() override;
    void Update() override;
    // A race starts its layers at the repeat's beginning: the drawn offset and the
    // accumulated one both go back to zero.
    void ResetOffset();

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD_OPTIONAL(b, renderers);  // found when it starts
        ZT_FIELD(b, scrollSpeed);
        ZT_FIELD(b, maxSpeed);
        ZT_OP(b, ResetOffset);
    }

private:
    // The game master, resolved once rather than looked up every frame; again once it is gone.
    const GameMaster* Master();
    Ref<GameMaster> master_;
    // Kept in double: a float sum of a few thousandths per frame would drift visibly over hours.
    double offset_ = 0;
};

}  // namespace zt
