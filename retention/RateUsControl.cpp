#include "retention/RateUsControl.hpp"

#include <cstdint>

#include "core/SaveKeys.hpp"
#include "platform/device/UrlOpener.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace zt {

void RateUsControl::ChooseStar(int index) {
    rateScore = index == INT32_MAX ? INT32_MAX : index + 1;
    for (size_t i = 0; i < star.size(); ++i)
        if (SceneObject* s = star[i].Get()) s->SetActive(index >= 0 && static_cast<long long>(i) <= index);
}

void RateUsControl::Rate() {
    SceneObject* fifth = star.size() >= 5 ? star[4].Get() : nullptr;
    if (fifth && fifth->ActiveSelf()) {
        const StoreSettings* store = engine().Find<StoreSettings>();
        const StoreSettings fallback;
        const StoreSettings& s = store ? *store : fallback;
        // Only a store page that did open counts as rated; otherwise the prompt comes back
        // at the next qualifying level instead of being lost for good.
        UrlOpener* opener = engine().Find<UrlOpener>();
        if (opener && opener->Open(StoreAppDetailsUrl(s.host, s.appId)))
            engine().Require<PrefStore>().Set(keys::VoteRateUsDone, 1);
        else
            LogError("the store page could not be opened; the player can rate at a later level");
    }
    if (SceneObject* panel = gameObject().Parent()) panel->Destroy();
}

}  // namespace zt
