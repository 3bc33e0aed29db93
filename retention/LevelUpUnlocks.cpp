#include "retention/LevelUpUnlocks.hpp"

#include "core/CanvasComponentList.hpp"
#include "core/GameMaster.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "retention/RemoteConfig.hpp"

namespace zt {

void GrantSecondCatOnLevelUp(Engine& engine) {
    GameMaster* gm = GameMaster::myInstance(engine);
    const RemoteConfig* rc = RemoteConfig::Find(engine);
    if (!gm || !rc) return;
    PrefStore& p = *engine.Service<PrefStore>();
    const long long shown = static_cast<long long>(gm->level) + 1;
    if (rc->tutoToggle == 0 && shown >= rc->GetUnlockFeatureType().Upgrade_Unlock &&
        p.GetInt("Second Character Unlock", 0) == 0) {
        CanvasComponentList* hub = CanvasComponentList::myInstance(engine);
        if (SceneObject* canvas = hub ? hub->canvas.Get() : nullptr; canvas && gm->cat2Unlock)
            engine.Instantiate(gm->cat2Unlock, *canvas);
        p.SetInt("Second Character Unlock", 1);
        p.SetInt("Harle Character Unlock", 1);
        p.SetInt("Blossom Character Unlock", 1);
    }
}

}  // namespace zt
