#include "content/TutorialLayer.hpp"

#include "content/ShownTogether.hpp"
#include "content/TutorialPointerView.hpp"
#include "core/CanvasComponentList.hpp"
#include "platform/engine/GridLayout.hpp"

namespace zt {
namespace {
// The side bars of the room: the feature entries on the right (the timed gift among them),
// the ad offers and boost badges on both sides. The autorun place shows one of its two by
// its own control, so it is faded rather than hidden.
constexpr const char* kSideBars[] = {"RightBar", "AdsPanel",      "Boosts",          "GoldBoost",
                                     "ExpBoost", "DiamondReward", "AchievementEntry"};
constexpr const char* kFaded[] = {"AutorunButton", "AutorunAds"};
}  // namespace

TutorialControl* BuildTutorial(SceneObject* canvas, const LayoutSet& layouts) {
    LayoutBuild build(layouts.Find("tutorial"), "tutorial");
    SceneObject* root = build.BuildUnder(*canvas);
    if (!root) {
        build.Finish();
        return nullptr;
    }
    auto* tuto = root->AddComponent<TutorialControl>();
    tuto->taptaptap = canvas->Find("TapHint");
    tuto->buttonPVE = canvas->Find("WindowBar/ChallengeButton");
    tuto->buttonUpgrade = canvas->Find("WindowBar/UpgradeButton");
    tuto->buttonCollection = canvas->Find("WindowBar/CollectionButton");
    tuto->buttonInventory = canvas->Find("WindowBar/InventoryButton");
    tuto->buttonShop = canvas->Find("WindowBar/ShopButton");

    SceneObject* sides = canvas->AddChild("SideBars");
    auto* together = sides->AddComponent<ShownTogether>();
    for (const char* name : kSideBars)
        if (SceneObject* o = canvas->Find(name)) together->members.push_back(o);
    for (const char* name : kFaded)
        if (SceneObject* o = canvas->Find(name)) together->faded.push_back(o->AddComponent<CanvasGroup>());
    tuto->twoSideUI = sides;

    // The bar's buttons close ranks once the tutorial no longer hides some of them; the
    // cells are the layout's own places, so the full bar looks the same either way.
    if (SceneObject* bar = canvas->Find("WindowBar")) {
        auto* grid = bar->AddComponent<GridLayout>();
        grid->cellSize = {136, 128};
        grid->spacing = {6, 6};
        grid->columns = 5;
        grid->padding = 6;
        grid->SetEnabled(false);
        tuto->grid = grid;
    }

    build.Wire(tuto->panelTuto, "Panel");
    build.Wire(tuto->effectTuto, "Highlight");
    // The upgrade pointer comes in from the side, clear of the lap read-out above the bar.
    if (build.Wire(tuto->upgradePoint, "UpgradePointer"))
        tuto->upgradePoint->AddComponent<TutorialPointerView>()->angle = -35;
    if (build.Wire(tuto->PvePoint, "ChallengePointer")) tuto->PvePoint->AddComponent<TutorialPointerView>();
    if (auto* hub = canvas->GetComponent<CanvasComponentList>()) hub->tuto = tuto;
    // Open windows cover the tutorial's panel and pointers.
    if (SceneObject* content = canvas->Find("WindowContent")) content->SetAsLastSibling();
    build.Finish();
    return tuto;
}

}  // namespace zt
