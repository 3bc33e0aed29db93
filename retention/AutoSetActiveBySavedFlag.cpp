/*
 * Deactivates its object from inside OnEnable when the saved flag disagrees; it never activates
 * it, so something else must.
 */
#include "retention/AutoSetActiveBySavedFlag.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace zt {

void AutoSetActiveBySavedFlag::OnEnable() {
    const int v = engine().Require<PrefStore>().GetInt(pref, 0);
    const bool keep = isSame ? v == 1 : v != 1;
    if (!keep) gameObject().SetActive(false);
}

}  // namespace zt
