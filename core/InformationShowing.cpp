/*
 * Fills a stats panel on activation or on request: the runner, reached through the game master,
 * recomputes its stats and they are then written as text.
 */
#include "core/InformationShowing.hpp"

#include "core/DisplayFormat.hpp"
#include "core/GameMaster.hpp"
#include "core/PlayerController.hpp"
#include "platform/engine/Engine.hpp"

namespace zt {

std::string InformationShowing::Summary(const PlayerController& player) {
    return "+ " + OneDecimal(player.maxSpeed) + " m/s\n\n+ " + OneDecimal(player.acceleration) + " m/s2\n\n+ " +
           OneDecimal(player.critRate) + "%";
}

void InformationShowing::OnEnable() { Refresh(); }

void InformationShowing::Refresh() {
    GameMaster* gm = GameMaster::myInstance(engine());
    PlayerController* p = gm ? gm->player.Get() : nullptr;
    if (p) {
        // Recomputed first, so the text includes upgrades and equipment changed since the last
        // recompute.
        p->UpdatePlayerInfor();
        if (Text* t = value.Get()) t->text = Summary(*p);
    }
    for (Ref<SceneObject>& o : unlockList)
        if (SceneObject* obj = o.Get()) obj->SetActive(true);
}

}  // namespace zt
