/*
 * Turns the challenge window layouts into a template whose callback adds the components to a new
 * copy's root and connects them to layout nodes by path. One callback serves both layouts: the
 * tabbed flag picks between tab labels and the mode chooser. The menu control is filled first with
 * the stage card, the stage lists and the four pages, then handed to the tutorial pointer control.
 */
#include "content/ChallengeWindow.hpp"

#include "challenges/ChallengeStageList.hpp"
#include "challenges/PVEMenuControl.hpp"
#include "challenges/PVETutoPointControl.hpp"
#include "content/BackKeyClose.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/ScrollView.hpp"

namespace zt {
namespace {
// Page and tab names by kind index (RunningType).
constexpr const char* kKindNodes[PVEMenuControl::kKinds] = {"Timed", "Rival", "Long", "Hurdle"};
}  // namespace

Template MakeStageCard(const LayoutSet& layouts) { return LayoutTemplate("StageCard", layouts.Find("stage_card")); }

Template MakeChallengeWindow(const LayoutSet& layouts, Ref<ButtonWindowSetControl> bar, const std::string& name,
                             bool tabbed) {
    const Template card = MakeStageCard(layouts);
    const char* layout = tabbed ? "challenge_window_tabs" : "challenge_window";
    return LayoutTemplate(name, layouts.Find(layout), [bar, card, tabbed](SceneObject& root, LayoutBuild& build) {
        build.Target(bar.Get());
        build.Wire(root.AddComponent<BackKeyClose>()->closeButton, "Close");
        auto* menu = root.AddComponent<PVEMenuControl>();
        build.Target(menu);
        menu->windowBar = bar.Get();
        menu->levelStageUI = card;
        menu->offColor = Color{120, 110, 120};
        menu->onColor = Color{40, 30, 50};
        // With no stage list registered the window is still built, its level lists left as the
        // control created them.
        if (const ChallengeStageList* list = root.engine().Find<ChallengeStageList>()) {
            menu->timeLevels = list->stages.timeLevels;
            menu->rivalLevels = list->stages.rivalLevels;
            menu->durableLevels = list->stages.durableLevels;
            menu->hurdleLevels = list->stages.hurdleLevels;
            menu->rivalLevelAlter = list->stages.rivalLevelAlter;
        }
        // Entries are pushed even when the wire fails, so an index means the same kind in tabs,
        // contents and, when tabbed, tabsText: 2 is Long in each.
        for (const char* kind : kKindNodes) {
            const std::string page = std::string("Pages/") + kind;
            SceneObject* o = nullptr;
            build.Wire(o, page);
            menu->tabs.push_back(o);
            SceneObject* cards = nullptr;
            // Scrolling is set up on View, the parent of Cards, not on the list itself.
            if (build.Wire(cards, page + "/View/Cards")) cards->Parent()->AddComponent<ScrollView>();
            menu->contents.push_back(cards);
            if (tabbed) {
                Text* label = nullptr;
                build.Wire(label, std::string("Tabs/") + kind + "/Label");
                menu->tabsText.push_back(label);
            }
        }
        if (!tabbed) build.Wire(menu->choosePanel, "ChoosePanel");
        build.Wire(menu->lockPanel, "LockPanel");

        auto* pointers = root.AddComponent<PVETutoPointControl>();
        pointers->pve = menu;
        // The prefix is the chooser's node: ChangeModePointer when tabbed,
        // ChoosePanel/ChangeModePointer otherwise. SprintPointer sits under the Rival page in
        // both.
        const std::string at = tabbed ? "" : "ChoosePanel/";
        build.Wire(pointers->changeModePointer, at + "ChangeModePointer");
        build.Wire(pointers->changeModePointer30s, at + "ChangeModePointer30s");
        build.Wire(pointers->sprintPointer, "Pages/Rival/SprintPointer");
    });
}

}  // namespace zt
