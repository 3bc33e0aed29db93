/*
 * Reveals one picture of the authored set when the panel starts and copies its sprite and art to
 * the receiving image, if there is one.
 */
#include "retention/PanelUnlockCatAfterTutorial.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/SceneObject.hpp"
#include "retention/RemoteConfig.hpp"

namespace zt {

size_t PanelUnlockCatAfterTutorial::Entry(int firstPlayerIndex, size_t count) {
    if (count == 0 || firstPlayerIndex <= 0) return 0;
    const size_t i = static_cast<size_t>(firstPlayerIndex);
    // Past the end means the last picture: with two entries, index 1 gives 1 and index 5 gives 1
    // as well.
    return i < count ? i : count - 1;
}

void PanelUnlockCatAfterTutorial::Start() {
    if (catSet.empty()) return;
    const RemoteConfig* rc = engine().Find<RemoteConfig>();
    const Image* entry = catSet[Entry(rc ? rc->firstPlayerIndex : 0, catSet.size())].Get();
    if (!entry) return;
    entry->gameObject().SetActive(true);
    if (Image* receive = catReceive.Get()) {
        receive->sprite = entry->sprite;
        receive->art = entry->art;
    }
}

}  // namespace zt
