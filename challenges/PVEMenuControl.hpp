#pragma once
// The challenge window: one page of stage cards per race kind (cleared, next and locked
// stages), the kinds locked until the player's level reaches the unlock row in force, and
// the start of a race from a card. Serves both window layouts: the one with a mode chooser
// (its `choosePanel` is set) and the tabbed one.
#include <cstdint>
#include <string>
#include <vector>

#include "challenges/PVEGameSceneControl.hpp"
#include "challenges/TimeRunningLevel.hpp"
#include "core/WindowSwitch.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/DrawList.hpp"
#include "platform/engine/ScrollView.hpp"
#include "platform/engine/Template.hpp"
#include "platform/engine/Text.hpp"
#include "platform/engine/TypeRegistry.hpp"
#include "platform/prefs/SaveKey.hpp"

namespace zt {

class PVEMenuControl : public Component {
    ZT_COMPONENT(PVEMenuControl)
public:
    static constexpr int kKinds = 4;  // indexed by RunningType

    std::vector<Ref<SceneObject>> contents;  // card parents, by kind
    std::vector<TimeRunningLevel> timeLevels;
    std::vector<TimeRunningLevel> rivalLevels;
    std::vector<TimeRunningLevel> durableLevels;
    std::vector<TimeRunningLevel> hurdleLevels;
    Template levelStageUI;
    Ref<PVEGameSceneControl> pveControl;  // the hub's race, found at each opening
    std::vector<Ref<SceneObject>> tabs;   // the pages, by kind
    std::vector<Ref<SceneObject>> tabsCurentStage;  // the card each page scrolls to; filled by the build
    std::vector<Ref<Text>> tabsText;      // tab labels, by kind; child 0 of each is its "new" marker
    Color offColor{120, 110, 120}, onColor{40, 30, 50};
    TimeRunningLevel rivalLevelAlter;
    Ref<SceneObject> choosePanel;  // the mode chooser; unset in the tabbed layout
    Ref<SceneObject> lockPanel;
    Ref<SceneObject> newPVEUI;
    int32_t currentTabs = 0;
    Ref<ScrollView> scrollRect;
    Ref<SceneObject> contentPanel;
    float offsetYscroll = 0;
    // Not named by the design's window: the bar whose Close a start calls, and the gap
    // between stacked cards (there is no layout engine to stack them).
    Ref<WindowSwitch> windowBar;
    float cardGap = 12;
    // The page the window opens on, set by the window bar before the window's first frame
    // (the right-hand bar's "Timed run"); -1 opens as the layout does (the chooser, or the
    // rival page).
    int32_t startTab = -1;

    void OnEnable() override;
    // Keeps every page's cards stacked and shows only those wholly inside their view: the
    // canvas does not clip, so a card half out of view would draw over the window's edge.
    void Update() override;

    Routine InitPVEMenu();
    void UpdateLockFeature();
    void SetStatusForChooseButton(Button* content, int level, int need, int index);
    void SetStatusForGridButton(int level, int need, int index);
    void UpdateSingleTab(const std::vector<TimeRunningLevel>& level, const SaveKey<int>& pref, int type);
    void ChangeTab(int index);
    void SetLockPanel(int indexType);
    void SnapTo(SceneObject* target);
    int GetCurrentTab() const { return currentTabs; }
    void BackToChoosing();
    // Added to each card's play button as a code action (bindings take one argument).
    void StartChallenge(int indexLevel, int levelType);
    // The page's arrows: one card up or down.
    void ScrollUp();
    void ScrollDown();

    const std::vector<TimeRunningLevel>* LevelsOf(int type) const;
    // The saved count of cleared stages of a kind, the index of its next stage.
    static SaveKey<int> StageKey(int type);
    // The displayed level from which a kind opens, from the unlock row in force.
    int UnlockLevelOf(int type) const;
    int DisplayedLevel() const;

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, contents);
        ZT_FIELD(b, levelStageUI);
        ZT_FIELD(b, tabs);
        ZT_FIELD_OPTIONAL(b, tabsCurentStage);  // filled when the pages are built
        ZT_FIELD_OPTIONAL(b, tabsText);         // the chooser layout has no tab labels
        ZT_FIELD_OPTIONAL(b, pveControl);       // the race, once the hub holds one
        ZT_FIELD_OPTIONAL(b, choosePanel);
        ZT_FIELD_OPTIONAL(b, lockPanel);
        ZT_FIELD_OPTIONAL(b, newPVEUI);
        ZT_FIELD_OPTIONAL(b, scrollRect);    // set by ChangeTab
        ZT_FIELD_OPTIONAL(b, contentPanel);  // set by ChangeTab
        ZT_FIELD_OPTIONAL(b, windowBar);     // a window shown without its bar
        ZT_FIELD(b, currentTabs);
        ZT_FIELD(b, offsetYscroll);
        ZT_FIELD(b, startTab);
        ZT_OP(b, ChangeTab);
        ZT_OP(b, BackToChoosing);
        ZT_OP(b, ScrollUp);
        ZT_OP(b, ScrollDown);
    }

private:
    void ArrangePage(SceneObject* cards, ScrollView* view);
    void ScrollBy(float cards);
    RoutineHandle init_;
};

}  // namespace zt
