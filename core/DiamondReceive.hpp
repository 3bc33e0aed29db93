#pragma once
// One reward-icon burst: scatters `number` icons around itself that fly into the matching
// counter of the top bar, and removes itself (with any icons left) after four seconds.
// It moves all of its icons itself, in one pass a frame, and shows the icons that have
// arrived again when it starts again (a burst the hub spawned goes back to the hub's pool).
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/engine/Template.hpp"

namespace zt {

class CanvasComponentList;
class DiamondFlying;

class DiamondReceive : public Component {
    ZT_COMPONENT(DiamondReceive)
public:
    Template coinObject;  // one flying icon, carrying a DiamondFlying
    Ref<SceneObject> target;
    bool isDiamond = false;
    bool isExp = false;
    bool isBackward = false;
    int number = 0;

    void Start() override;
    void Update() override;
    void CoinSpawn(int count);
    // Set by the hub on a burst from its pool: at the end it goes back there, not away.
    void ReturnTo(CanvasComponentList* pool);

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, coinObject);
        ZT_FIELD_OPTIONAL(b, target);  // set by the spawner after the copy is made
    }

private:
    Routine RemoveLater();

    std::vector<Ref<DiamondFlying>> flying_;  // icons in flight, in the order they were shown
    std::vector<Ref<DiamondFlying>> icons_;   // every icon made, in the order made
    Ref<CanvasComponentList> pool_;
};

}  // namespace zt
