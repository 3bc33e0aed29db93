/*
 * Opens the second cat on a level-up while the remote switch has the tutorial off. The saved
 * unlock flag is both the condition and the result, so later level-ups past the threshold grant
 * nothing more.
 */
#include "retention/LevelUpUnlocks.hpp"

#include "core/CanvasComponentList.hpp"
#include "core/GameMaster.hpp"
#include "core/SaveKeys.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "retention/RemoteConfig.hpp"

namespace zt {

void GrantSecondCatOnLevelUp(Engine& engine) {
    GameMaster* gm = GameMaster::myInstance(engine);
    const RemoteConfig* rc = engine.Find<RemoteConfig>();
    if (!gm || !rc) return;
    PrefStore& p = engine.Require<PrefStore>();
    // One above the stored level, widened first so the sum cannot overflow; a stored level of 4
    // meets an Upgrade_Unlock of 5.
    const long long shown = static_cast<long long>(gm->level) + 1;
    if (rc->tutoToggle == 0 && shown >= rc->GetUnlockFeatureType().Upgrade_Unlock &&
        p.Get(keys::SecondCharacterUnlock) == 0) {
        CanvasComponentList* hub = CanvasComponentList::myInstance(engine);
        if (SceneObject* canvas = hub ? hub->canvas.Get() : nullptr; canvas && gm->cat2Unlock)
            engine.Instantiate(gm->cat2Unlock, *canvas);
        // Saved outside the canvas check, so the unlock does not depend on the announcement having
        // been shown.
        p.Set(keys::SecondCharacterUnlock, 1);
        p.Set(keys::HarleCharacterUnlock, 1);
        p.Set(keys::BlossomCharacterUnlock, 1);
    }
}

}  // namespace zt
