/*
 * Shows at most one of three pointers each frame, chosen from two saved tutorial values and the
 * page the menu is on.
 */
#include "challenges/PVETutoPointControl.hpp"

#include "core/SaveKeys.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace zt {
namespace {
// SetActive is called only when the state would change, so running this every frame costs little;
// an unset pointer is skipped.
void Show(const Ref<SceneObject>& o, bool shown) {
    if (SceneObject* p = o.Get(); p && p->ActiveSelf() != shown) p->SetActive(shown);
}
}  // namespace

void PVETutoPointControl::vUpdate() {
    PrefStore& p = engine().Require<PrefStore>();
    const PVEMenuControl* menu = pve.Get();
    // Once the tutorial is over nothing points any more.
    if (!menu || p.Get(keys::TutorialAtStart) > 4) {
        Show(changeModePointer, false);
        Show(changeModePointer30s, false);
        Show(sprintPointer, false);
        return;
    }
    // Page 0 or 1 is the goal, depending on PveTutorialDone.
    const int tab = menu->currentTabs;
    if (p.Get(keys::PveTutorialDone) != 0) {
        Show(changeModePointer30s, tab != 0);
        Show(sprintPointer, tab == 0);
        Show(changeModePointer, false);
    } else {
        Show(changeModePointer, tab != 1);
        Show(sprintPointer, tab == 1);
        Show(changeModePointer30s, false);
    }
}

}  // namespace zt
