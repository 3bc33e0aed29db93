/*
 * Recomputes both multipliers and the badges from the saved boost flags and the timed ad boosts.
 * Nothing is polled, so the results hold until the next UpdateBuff.
 */
#include "core/BuffControl.hpp"

#include <algorithm>
#include <cstdint>

#include "core/SaveKeys.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace zt {
namespace {
void ShowParentOf(const Ref<Image>& fill, bool shown) {
    // Switches the parent, so the badge goes as a whole with its fill; an unset image or one
    // without a parent is skipped.
    if (Image* img = fill.Get())
        if (SceneObject* badge = img->gameObject().Parent()) badge->SetActive(shown);
}
void Show(const Ref<SceneObject>& badge, bool shown) {
    if (SceneObject* o = badge.Get()) o->SetActive(shown);
}
// The lower bound turns a sum of 0, no boost running, into the neutral multiplier 1.
int Clamp1To100(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 1, 100)); }
}  // namespace

void BuffControl::Start() { UpdateBuff(); }

BuffControl::AdBoosts BuffControl::CurrentAdBoosts() const {
    // Without the ads control no timed boost runs, whatever was last written.
    return adsControl ? adBoosts : AdBoosts{};
}

void BuffControl::UpdateBuff() {
    PrefStore& p = engine().Require<PrefStore>();
    const AdBoosts ads = CurrentAdBoosts();
    // 64-bit sums: stored flags are outside data and must not overflow before the clamp.
    const int64_t x2 = p.Get(keys::X2Boost);
    const int64_t x3 = p.Get(keys::X3Boost);
    const int64_t x4 = p.Get(keys::X4Boost);
    // Added, not multiplied: x2 and x4 flags of 1 give 2 + 4 = 6, and a buffGoldAds of 2 makes
    // gold 8 while experience stays 6.
    const int64_t shared = 4 * x4 + 3 * x3 + 2 * x2 + ads.buffAll + ads.buffAllAlter;
    expMulti = Clamp1To100(ads.buffExpAds + shared);
    goldMulti = Clamp1To100(ads.buffGoldAds + shared);

    ShowParentOf(expBuffFill, ads.buffExpAds > 1);
    ShowParentOf(goldBuffFill, ads.buffGoldAds > 1);
    Show(x2Buff, x2 > 0);
    Show(x3Buff, x3 > 0);
    Show(x4Buff, x4 > 0);
    ShowParentOf(x4All, ads.buffAll > 1);
    ShowParentOf(x3All, ads.buffAllAlter > 1);
}

}  // namespace zt
