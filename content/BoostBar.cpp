#include "content/BoostBar.hpp"

#include <string>
#include <utility>

#include "platform/engine/Button.hpp"

namespace zt {

BoostBarParts BuildBoostBar(SceneObject* canvas, BuffControl* buffs, AdsControl* ads, const LayoutSet& layouts) {
    LayoutBuild build(layouts.Find("boost_bar"), "boost_bar");
    build.BuildChildrenInto(*canvas);
    // Round badges, shown by the buff control while their boost runs; the first four carry
    // the countdown ring that the boost timer drives.
    const std::pair<Ref<Image>*, const char*> rings[4] = {
        {&buffs->expBuffFill, "Boosts/ExpAds/Fill"},
        {&buffs->goldBuffFill, "Boosts/GoldAds/Fill"},
        {&buffs->x4All, "Boosts/X4All/Fill"},
        {&buffs->x3All, "Boosts/X3All/Fill"},
    };
    for (const auto& [field, path] : rings)
        if (build.Wire(*field, path)) field->Get()->fillMethod = Image::Fill::Vertical;
    build.Wire(buffs->x2Buff, "Boosts/X2Boost");
    build.Wire(buffs->x3Buff, "Boosts/X3Boost");
    build.Wire(buffs->x4Buff, "Boosts/X4Boost");
    BoostBarParts parts;
    if (SceneObject* o = build.Get<SceneObject>("AutorunButton")) {
        AutorunControl* autorun = o->AddComponent<AutorunControl>();
        if (Image* bg = o->GetComponent<Image>()) bg->color = autorun->autorunColorOff;
        build.Wire(autorun->autoRunButton, "AutorunButton");
        parts.autorun = autorun;
    }
    build.Wire(parts.adsPanelNotice, "AdsPanel/Notice");

    // The autorun toggle and its ad offer share one place; the ads control shows one of them.
    build.Wire(ads->autoRunAdsPanel, "AutorunAds");
    build.Wire(ads->autoRunAdsButton, "AutorunAds/Button");
    if (build.Wire(ads->autoRunFillTime, "AutorunButton/Fill")) {
        ads->autoRunFillTime->fillMethod = Image::Fill::Horizontal;
        ads->autoRunFillTime->fillAmount = 0;
    }
    build.Wire(ads->goldBuffButton, "GoldBoost/Button");
    build.Wire(ads->goldBuffTime, "GoldBoost/Countdown/Time");
    build.Wire(ads->expBuffButton, "ExpBoost/Button");
    build.Wire(ads->expBuffTime, "ExpBoost/Countdown/Time");
    build.Wire(ads->diamondReceiveButton, "DiamondReward/Button");
    build.Wire(ads->diamondReceiveTime, "DiamondReward/Countdown/Time");
    build.Target(ads);
    build.Finish();
    return parts;
}

}  // namespace zt
