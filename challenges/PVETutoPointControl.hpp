#pragma once
// The challenge window's guiding pointers while the tutorial runs: towards the rival page
// and its first race, then (once the challenge tutorial is done) towards the timed runs.
// Runs every frame from its own Update, so the pointers follow the page being shown.
#include "challenges/PVEMenuControl.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class PVETutoPointControl : public Component {
    ZT_COMPONENT(PVETutoPointControl)
public:
    Ref<SceneObject> changeModePointer, changeModePointer30s, sprintPointer;
    Ref<PVEMenuControl> pve;

    void Update() override { vUpdate(); }
    void vUpdate();

    template <typename B>
    static void Reflect(B& b) {
        // A pointer object may be left out of a layout, or removed with its page.
        ZT_FIELD_OPTIONAL(b, changeModePointer);
        ZT_FIELD_OPTIONAL(b, changeModePointer30s);
        ZT_FIELD_OPTIONAL(b, sprintPointer);
        ZT_FIELD(b, pve);
        ZT_OP(b, vUpdate);
    }
};

}  // namespace zt
