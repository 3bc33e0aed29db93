/*
 * Builds the seven-day gift windows straight into the canvas and describes the timer reward window
 * as a template to be instantiated later. Both gift windows go through one builder and differ in
 * layout, table flag and diamond marks; it gathers the day buttons in order, registers the
 * targets, finishes the layout and hides the result.
 */
#include "content/DailyWindows.hpp"

#include <string>

#include "content/BackKeyClose.hpp"
#include "content/BurstIconView.hpp"
#include "core/AudioControl.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/Engine.hpp"
#include "retention/PanelControl.hpp"
#include "retention/SevenDaysRewardControl.hpp"
#include "retention/TimerRewardPanel.hpp"

namespace zt {
namespace {

// The slots' diamond amounts show the diamond the top bar shows; the layouts only say where.
constexpr bool kDiamondSlots[2][7] = {
    {false, true, true, false, true, false, true},
    {true, true, true, false, true, false, true},
};

SceneObject* BuildDaily(SceneObject* canvas, const LayoutSet& layouts, const char* layout, bool alter,
                        SceneObject* dayIcon) {
    LayoutBuild build(layouts.Find(layout), layout);
    SceneObject* root = build.BuildUnder(*canvas);
    // Finish still runs when the layout gives no root; the caller then gets null for that window.
    if (!root) {
        build.Finish();
        return nullptr;
    }
    auto* control = root->AddComponent<SevenDaysRewardControl>();
    control->isAlter = alter;
    control->dayIcon = dayIcon;
    for (int i = 0; i < 7; ++i) {
        const std::string slot = "Panel/Day" + std::to_string(i + 1);
        Button* b = build.Get<Button>(slot);
        // Pushed even when the button is missing, so position i stays day i + 1: index 0 is
        // Panel/Day1 and index 6 is Panel/Day7.
        control->daysbutton.push_back(b);
        // Row 1 is the alternative table. The first day shows a diamond only there:
        // kDiamondSlots[0][0] is false, kDiamondSlots[1][0] is true.
        if (kDiamondSlots[alter ? 1 : 0][i])
            if (SceneObject* icon = build.Get<SceneObject>(slot + "/Icon")) icon->AddComponent<BurstIconView>()->kind = "diamond";
    }
    build.Wire(root->AddComponent<BackKeyClose>()->closeButton, "Panel/Close");
    build.Target(control).Target(AudioControl::myInstance(canvas->engine())).Finish();
    root->SetActive(false);
    return root;
}

}  // namespace

std::vector<SceneObject*> BuildDailyWindows(SceneObject* canvas, const LayoutSet& layouts, SceneObject* dayIcon) {
    return {BuildDaily(canvas, layouts, "daily_window", false, dayIcon),
            BuildDaily(canvas, layouts, "daily_window_alt", true, dayIcon)};
}

Template MakeTimerRewardWindow(const LayoutSet& layouts) {
    return LayoutTemplate("TimerRewardWindow", layouts.Find("timer_reward"), [](SceneObject& root, LayoutBuild& build) {
        build.Target(AudioControl::myInstance(root.engine()));
        root.AddComponent<PanelControl>();
        build.Wire(root.AddComponent<BackKeyClose>()->closeButton, "Panel/Close");
        auto* panel = root.AddComponent<TimerRewardPanel>();
        build.Wire(panel->timerText, "Panel/Time");
        build.Wire(panel->claimButton, "Panel/Claim");
        // Steps count from 0 in the layout, unlike the days, and a missing one still takes its
        // place in the list.
        for (int i = 0; i < TimerRewardPanel::kSteps; ++i)
            panel->listRewardVisual.push_back(build.Get<SceneObject>("Panel/Rewards/Step" + std::to_string(i)));
        build.Target(panel);
    });
}

}  // namespace zt
