#include "content/WindowBar.hpp"

#include <string>

#include "content/ChallengeWindow.hpp"
#include "content/CollectionWindow.hpp"
#include "content/InventoryWindow.hpp"
#include "content/ShopWindow.hpp"
#include "content/UpgradeWindow.hpp"
#include "core/AudioControl.hpp"
#include "core/CanvasComponentList.hpp"
#include "platform/engine/Button.hpp"

namespace zt {
namespace {
// Object names double as the keys of their one-time unlock notices.
constexpr const char* kButtons[5] = {"ChallengeButton", "UpgradeButton", "CollectionButton", "InventoryButton",
                                     "ShopButton"};
}  // namespace

WindowBarParts BuildWindowBar(SceneObject* canvas, const LayoutSet& layouts, AdsControl* ads) {
    WindowBarParts parts;
    LayoutBuild build(layouts.Find("window_bar"), "window_bar");
    build.BuildChildrenInto(*canvas);
    SceneObject* bar = nullptr;
    build.Wire(parts.contentArea, "WindowContent");
    build.Wire(parts.rightBar, "RightBar");
    if (!build.Wire(bar, "WindowBar")) {
        build.Finish();
        return parts;
    }
    auto* control = bar->AddComponent<ButtonWindowSetControl>();
    parts.control = control;
    control->contentWindow = parts.contentArea;

    // The bar control reads each button's children by position: 0 selected marker, 1 icon,
    // 2 label, 3 lock overlay (its child 0 the "Level N" text), 4 notice marker.
    for (const char* name : kButtons) {
        const std::string path = std::string("WindowBar/") + name;
        Image* bg = build.Get<Image>(path);
        Button* b = build.Get<Button>(path);
        SceneObject* notice = build.Get<SceneObject>(path + "/Notice");
        if (!bg || !b || !notice) continue;
        // Seeing the notice once is enough: pressing the button hides it.
        Ref<SceneObject> noticeRef(notice);
        b->listeners.push_back([noticeRef] {
            if (SceneObject* n = noticeRef.Get()) n->SetActive(false);
        });
        control->buttonSet.push_back(bg);
        control->buttonSetBtn.push_back(b);
    }

    Ref<ButtonWindowSetControl> ref(control);
    control->windowSet = {
        MakeChallengeWindow(layouts, ref, "ChallengeWindow", false),
        MakeUpgradeWindow(layouts, ref, canvas),
        MakeCollectionWindow(layouts, ref),
        MakeInventoryWindow(layouts, ref),
        MakeShopWindow(layouts, ref),
    };
    control->alterPVE = MakeChallengeWindow(layouts, ref, "ChallengeWindowAlt", true);

    for (int i = 0; i < 4; ++i) {
        SceneObject* entry = nullptr;
        if (build.Wire(entry, "RightBar/Entry" + std::to_string(i))) control->rightBarFeature.push_back(entry);
    }
    build.Wire(parts.weeklyNotice, "RightBar/Entry0/Notice");
    // The seven-day entry opens the hub's daily window; the timed-gift entry is the timer
    // reward's one place on the main screen: its countdown, its ready label and its window.
    build.Target(control);  // the offers entry opens the shop
    build.Target(canvas->GetComponent<CanvasComponentList>());
    build.Target(AudioControl::myInstance(canvas->engine()));
    build.Target(ads);
    if (ads) {
        build.Wire(ads->receiveRewardTimerButton, "RightBar/Entry1");
        build.Wire(ads->rewardTimerText, "RightBar/Entry1/Countdown/Time");
        build.Wire(ads->rewardReceiveText, "RightBar/Entry1/Countdown/Ready");
    }
    build.Finish();
    return parts;
}

}  // namespace zt
