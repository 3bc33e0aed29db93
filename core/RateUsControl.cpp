/*
 * Lights the stars up to the chosen one and, on rating, goes to the store page only if the fifth
 * is lit.
 */
#include "core/RateUsControl.hpp"

#include <cstdint>

#include "platform/device/UrlOpener.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace zt {

void RateUsControl::ChooseStar(int index) {
    // Index 2 gives score 3 and lights stars 0 to 2; the largest int is kept because adding 1
    // would overflow.
    rateScore = index == INT32_MAX ? INT32_MAX : index + 1;
    for (size_t i = 0; i < star.size(); ++i)
        if (SceneObject* s = star[i].Get()) s->SetActive(index >= 0 && static_cast<long long>(i) <= index);
}

void RateUsControl::Rate() {
    SceneObject* fifth = star.size() >= 5 ? star[4].Get() : nullptr;
    if (fifth && fifth->ActiveSelf()) {
        const StoreSettings* store = engine().Service<StoreSettings>();
        // Outlives s, which refers to it when no store settings exist.
        const StoreSettings fallback;
        const StoreSettings& s = store ? *store : fallback;
        if (UrlOpener* opener = engine().Service<UrlOpener>()) opener->Open(StoreAppDetailsUrl(s.host, s.appId));
        engine().Service<PrefStore>()->SetInt("VoteRateUsDone", 1);
    }
    if (SceneObject* panel = gameObject().Parent()) panel->Destroy();
}

}  // namespace zt
