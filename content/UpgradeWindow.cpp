/*
 * Builds the upgrade window as a template whose callback adds the controls to the laid-out objects
 * and wires their references by path. The buy rows share one loop over a table of pointers into
 * UpgradeControl, while the stat panel gets its own fade toggle, text writer and back key
 * handling. The paths and row names here must match the object names in the layout.
 */
#include "content/UpgradeWindow.hpp"

#include "content/BackKeyClose.hpp"
#include "content/NoticeWindows.hpp"
#include "core/InformationShowing.hpp"

#include "core/UpgradeControl.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/CanvasGroup.hpp"
#include "platform/localization/LocalizedText.hpp"
#include "retention/CanvasGroupControl.hpp"
#include "retention/PanelControl.hpp"

namespace zt {

Template MakeGoldWarning(const LayoutSet& layouts) { return MakeGoldNotice(layouts, "WarningMoney"); }

Template MakeUpgradeWindow(const LayoutSet& layouts, Ref<ButtonWindowSetControl> bar, Ref<SceneObject> canvas) {
    // Made outside the callback, which does not capture `layouts`; the callback keeps its own copy
    // of the finished template, along with copies of both references.
    const Template warning = MakeGoldWarning(layouts);
    return LayoutTemplate("UpgradeWindow", layouts.Find("upgrade_window"), [bar, canvas, warning](SceneObject& root,
                                                                                                   LayoutBuild& build) {
        build.Target(bar.Get());
        build.Wire(root.AddComponent<BackKeyClose>()->closeButton, "Close");
        auto* up = root.AddComponent<UpgradeControl>();
        // Resolved when the callback runs, not when the template is made, so the canvas reference
        // has to be valid by then.
        up->mainCanvas = canvas.Get();
        up->warningMoney = warning;
        // The effect is a see-through glow built entirely in code. It is no raycast target, so it
        // does not take presses meant for the buttons beneath it.
        up->partical = Template{"UpgradeFx", [](SceneObject& fx) {
                                    fx.rect = {0, 0, 640, 220};
                                    Image* glow = fx.AddComponent<Image>();
                                    glow->color = Color{255, 230, 120, 90};
                                    glow->cornerRadius = 22;
                                    glow->raycastTarget = false;
                                }};
        // Hidden swatches: the buy buttons take their look from these.
        build.Wire(up->affordColor, "Swatches/Afford");
        build.Wire(up->notEnoughMoneyColor, "Swatches/NotEnough");

        // Holds the addresses of one row's reference fields, so the loop below can fill
        // UpgradeControl directly. The pointers lead into `up` and serve only during this
        // callback.
        struct RowRefs {
            Ref<Text>* title;
            Ref<Text>* oldV;
            Ref<Text>* newV;
            Ref<Text>* cost;
            Ref<Button>* button;
            const char* name;
        };
        // A further row needs its own fields in UpgradeControl and a layout branch of the same
        // name; the array size must grow with it.
        const RowRefs rows[3] = {
            {&up->speedTitle, &up->oldSpeed, &up->newSpeed, &up->speedCost, &up->speedButton, "Speed"},
            {&up->accerTitle, &up->oldAccer, &up->newAccer, &up->accerCost, &up->accerButton, "Acceleration"},
            {&up->critTitle, &up->oldCrit, &up->newCrit, &up->critCost, &up->critButton, "Crit"},
        };
        for (const RowRefs& r : rows) {
            // The name is the path prefix: "Crit" wires "Crit/Title", "Crit/Old", "Crit/New",
            // "Crit/Buy" and "Crit/Buy/Cost".
            const std::string row = r.name;
            build.Wire(*r.title, row + "/Title");
            build.Wire(*r.oldV, row + "/Old");
            build.Wire(*r.newV, row + "/New");
            build.Wire(*r.button, row + "/Buy");
            build.Wire(*r.cost, row + "/Buy/Cost");
        }

        // The "i" button's panel: the cat's stats with every bonus counted, rewritten as the
        // "i" shows it. It stays active and starts hidden: its toggle only fades it and stops
        // its presses.
        if (SceneObject* stats = build.Get<SceneObject>("StatPanel")) {
            auto* group = stats->AddComponent<CanvasGroup>();
            group->alpha = 0;
            group->blocksRaycasts = false;
            group->interactable = false;
            auto* toggle = stats->AddComponent<CanvasGroupControl>();
            toggle->panel = group;
            build.Target(toggle);
            auto* info = stats->AddComponent<InformationShowing>();
            build.Target(info);
            build.Wire(info->value, "StatPanel/Box/Value");
            for (const char* name : {"Speed", "Acceleration", "Crit"}) {
                SceneObject* label = nullptr;
                // Appended only when wired, in the order Speed, Acceleration, Crit. A label that
                // fails to wire leaves no gap, so those after it move up one index.
                if (build.Wire(label, std::string("StatPanel/Box/Names/") + name)) info->unlockList.push_back(label);
            }
            // The panel has a back key handler of its own, tied to its Ok button, apart from the
            // window's handler tied to Close.
            build.Wire(stats->AddComponent<BackKeyClose>()->closeButton, "StatPanel/Box/Ok");
        }
    });
}

}  // namespace zt
