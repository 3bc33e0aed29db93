/*
 * Fills a page of stage cards for each of four challenge kinds, shows which kinds and stages are
 * open, and hands a chosen stage to the race. Enabling the menu starts a routine that finds the
 * race, builds the cards from the saved progress, then opens a page or the chooser. Opening a page
 * sets the current card list and scroll view, which snapping and scrolling work on, so it has to
 * come before them. A card's button leads to StartChallenge, which checks progress again before it
 * changes the scene. The kind number (0 timed, 1 rival, 2 durable, 3 hurdle) indexes the page,
 * label, card list and current card vectors alike.
 */
#include "challenges/PVEMenuControl.hpp"

#include <algorithm>
#include <charconv>

#include "challenges/RunningType.hpp"
#include "core/AnalysticsControl.hpp"
#include "core/AudioControl.hpp"
#include "core/CanvasComponentList.hpp"
#include "core/GameMaster.hpp"
#include "core/PlayerController.hpp"
#include "core/RunningMachine.hpp"
#include "core/SaveKeys.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Image.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace zt {
namespace {

// A null object is skipped, so a missing child or an unset reference can be passed straight in.
void Show(SceneObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

SceneObject* ChildOf(SceneObject* o, int index) { return o ? o->Child(index) : nullptr; }

// Gives null for an index outside the list, so a scene with fewer pages or labels than kinds loses
// only those.
template <typename T>
T* At(const std::vector<Ref<T>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].Get() : nullptr;
}

void SetText(SceneObject* o, const std::string& text) {
    if (!o) return;
    if (Text* t = o->GetComponent<Text>()) t->text = text;
}

// A lap length as the card shows it: the shortest form that reads back the same, no exponent.
std::string MeterText(float meters) {
    // The largest float takes 39 digits in this form, so it fits. The result is not
    // null-terminated, hence the string is built from the end pointer: 400 gives "400m", 2.5 gives
    // "2.5m".
    char buf[48];
    auto r = std::to_chars(buf, buf + sizeof buf, meters, std::chars_format::fixed);
    return std::string(buf, r.ptr) + "m";
}

}  // namespace

// The saved number counts the cleared stages, which makes it the index of the next one too. Any
// unknown kind falls through to the hurdle key, so check the kind before calling.
SaveKey<int> PVEMenuControl::StageKey(int type) {
    switch (type) {
        case 0: return keys::PveTimeStage;
        case 1: return keys::PveRivalStage;
        case 2: return keys::PveDurableStage;
        default: return keys::PveHurdleStage;
    }
}

// Null marks an unknown kind. The pointer refers to the menu's own list, not to a copy.
const std::vector<TimeRunningLevel>* PVEMenuControl::LevelsOf(int type) const {
    switch (type) {
        case 0: return &timeLevels;
        case 1: return &rivalLevels;
        case 2: return &durableLevels;
        case 3: return &hurdleLevels;
        default: return nullptr;
    }
}

int PVEMenuControl::DisplayedLevel() const {
    const int saved = engine().Require<PrefStore>().Get(keys::Level);
    // The shown level is one above the saved one, so a saved 4 reads as 5. The largest int is
    // returned unchanged because adding one would overflow.
    return saved < INT32_MAX ? saved + 1 : saved;
}

// Without a hub or remote parameters, the default-constructed row supplies the levels. An unknown
// kind gives 0.
int PVEMenuControl::UnlockLevelOf(int type) const {
    const CanvasComponentList* hub = CanvasComponentList::myInstance(engine());
    const RemoteParameters* remote = hub ? hub->remote.Get() : nullptr;
    const ChallengeUnlockLevels row = remote ? remote->ChallengeUnlocks() : ChallengeUnlockLevels{};
    switch (type) {
        case 0: return row.timed;
        case 1: return row.sprint;
        case 2: return row.durable;
        case 3: return row.hurdle;
        default: return 0;
    }
}

void PVEMenuControl::OnEnable() {
    if (choosePanel.Get()) UpdateLockFeature();
    // A routine left from an earlier enable is stopped first, so two of them never build the same
    // lists.
    StopRoutine(init_);
    init_ = StartRoutine(InitPVEMenu());
}

Routine PVEMenuControl::InitPVEMenu() {
    const CanvasComponentList* hub = CanvasComponentList::myInstance(engine());
    const RemoteParameters* remote = hub ? hub->remote.Get() : nullptr;
    // Must come before the rival cards are built, since they copy their texts and rewards from
    // this entry.
    if (remote && remote->StartingCat() == 1 && !rivalLevels.empty()) rivalLevels[0] = rivalLevelAlter;
    // The race header is all this module sees of the race: its type is told by name, not by
    // a cast that would need the race's own code linked in.
    pveControl.Reset();
    if (ChallengeRace* race = hub ? hub->PVE.Get() : nullptr)
        if (race->TypeName() == PVEGameSceneControl::StaticTypeName()) pveControl = static_cast<PVEGameSceneControl*>(race);

    // These calls also fill tabsCurentStage, which ChangeTab reads below to find the card to
    // scroll to.
    UpdateSingleTab(rivalLevels, keys::PveRivalStage, 1);
    UpdateSingleTab(timeLevels, keys::PveTimeStage, 0);
    UpdateSingleTab(durableLevels, keys::PveDurableStage, 2);
    UpdateSingleTab(hurdleLevels, keys::PveHurdleStage, 3);
    co_await NextFrame();
    // A start tab of zero or more wins; a negative one means the chooser, or the rival page in a
    // scene that has no chooser.
    if (startTab >= 0) ChangeTab(startTab);
    else if (SceneObject* chooser = choosePanel.Get()) chooser->SetActive(true);
    else ChangeTab(1);
}

void PVEMenuControl::UpdateLockFeature() {
    const int level = DisplayedLevel();
    if (SceneObject* chooser = choosePanel.Get()) {
        // The chooser's buttons: rival, timed, long, hurdle.
        SceneObject* buttons = ChildOf(ChildOf(chooser, 0), 0);
        // A button's position is not its kind number: the first button is kind 1 and the second is
        // kind 0.
        const int kinds[4] = {1, 0, 2, 3};
        for (int i = 0; i < 4; ++i) {
            SceneObject* o = ChildOf(buttons, i);
            Button* b = o ? o->GetComponent<Button>() : nullptr;
            SetStatusForChooseButton(b, level, UnlockLevelOf(kinds[i]), kinds[i]);
        }
    } else {
        // Without a chooser the page labels carry the markers; kind 1 is left out, so its label is
        // not touched here.
        for (int kind : {0, 2, 3}) SetStatusForGridButton(level, UnlockLevelOf(kind), kind);
    }
}

// A kind opens at exactly its level: with a need of 5, level 4 shows the lock and level 5 removes
// it. Child 3 is the "new" marker, shown on an open kind until ChangeTab records a first visit.
void PVEMenuControl::SetStatusForChooseButton(Button* content, int level, int need, int index) {
    if (!content) return;
    SceneObject& o = content->gameObject();
    const bool open = level >= need;
    Show(o.Child(2), !open);
    SetText(ChildOf(ChildOf(o.Child(2), 0), 0), "Level " + std::to_string(need));
    content->interactable = open;
    Show(o.Child(3), open && engine().Require<PrefStore>().Get(keys::FirstOpenTabPve(index)) == 0);
}

void PVEMenuControl::SetStatusForGridButton(int level, int need, int index) {
    Text* label = At(tabsText, index);
    if (!label) return;
    Show(label->gameObject().Child(0),
         level >= need && engine().Require<PrefStore>().Get(keys::FirstOpenTabPve(index)) == 0);
}

void PVEMenuControl::UpdateSingleTab(const std::vector<TimeRunningLevel>& level, const SaveKey<int>& pref, int type) {
    SceneObject* content = At(contents, type);
    if (!content) {
        LogError("no card list for challenge kind " + std::to_string(type));
        return;
    }
    for (int i = 0; i < content->ChildCount(); ++i) content->Child(i)->Destroy();
    // The resize has to precede the reference taken below, because growing the vector would leave
    // that reference dangling.
    if (static_cast<int>(tabsCurentStage.size()) < kKinds) tabsCurentStage.resize(kKinds);
    Ref<SceneObject>& current = tabsCurentStage[static_cast<size_t>(type)];
    current.Reset();
    // With no card template the page stays empty and has no current card.
    if (!levelStageUI) return;

    const int cleared = engine().Require<PrefStore>().Get(pref);
    const GameMaster* gm = GameMaster::myInstance(engine());
    const RunningMachine* laps = gm ? gm->currentRunnningMachine : nullptr;
    SceneObject* last = nullptr;
    for (int i = 0; i < static_cast<int>(level.size()); ++i) {
        const TimeRunningLevel& stage = level[static_cast<size_t>(i)];
        SceneObject* card = engine().Instantiate(levelStageUI, *content);
        last = card;
        SceneObject* kinds = card->Child(4);
        // With 2 stages cleared, cards 0 and 1 are marked done, card 2 is the current one and
        // cards from 3 on are locked.
        if (i > cleared) {
            Show(card->Child(2), true);
            Show(ChildOf(kinds, 4), true);
        } else if (i == cleared) {
            Show(card->Child(2), false);
            current = card;
        } else {
            Show(card->Child(2), false);
            Show(card->Child(3), true);
            Show(kinds, false);
        }
        Show(ChildOf(kinds, type), true);
        if (type == 1) {
            // Lap rows are asked for from one while stages count from zero, so stage 0 shows row
            // 1. A missing row blanks the label.
            const RunningMachineStat* row = laps ? laps->Row(i + 1) : nullptr;
            SetText(ChildOf(ChildOf(kinds, 1), 0), row ? MeterText(row->meterMax) : std::string());
        }
        SceneObject* name = card->Child(0);
        SetText(name, stage.nameRace);
        if (SceneObject* avatar = ChildOf(name, 0))
            if (Image* img = avatar->GetComponent<Image>()) img->art = stage.avatar;
        SceneObject* rewards = card->Child(1);
        SetText(ChildOf(ChildOf(rewards, 0), 0), "+" + std::to_string(stage.goldReward));
        SetText(ChildOf(ChildOf(rewards, 1), 0), "+" + std::to_string(stage.expReward));
        if (SceneObject* play = ChildOf(rewards, 2))
            if (Button* b = play->GetComponent<Button>()) {
                // The listener reaches the menu through a Ref and does nothing if that gives null.
                // Locked cards get it as well; StartChallenge is what turns them down.
                Ref<PVEMenuControl> self(this);
                b->listeners.push_back([self, i, type] {
                    if (PVEMenuControl* menu = self.Get()) menu->StartChallenge(i, type);
                });
            }
    }
    // Once every stage is cleared no card matches the saved count, so the last card becomes the
    // one to scroll to.
    if (!current.Get() && last) current = last;
}

void PVEMenuControl::ChangeTab(int index) {
    if (index < 0 || index >= kKinds) {
        LogError("no challenge page " + std::to_string(index));
        return;
    }
    // A locked kind's page is not marked as opened, so its "new" marker still shows once it opens.
    if (DisplayedLevel() >= UnlockLevelOf(index)) engine().Require<PrefStore>().Set(keys::FirstOpenTabPve(index), 1);
    // Runs after the visit is saved, so the "new" marker disappears at once.
    UpdateLockFeature();
    currentTabs = index;
    if (AudioControl* audio = AudioControl::myInstance(engine())) audio->PlayButtonSFX();
    for (auto& page : tabs) Show(page.Get(), false);
    Show(At(tabs, index), true);
    for (auto& label : tabsText)
        if (Text* t = label.Get()) t->color = offColor;
    if (Text* t = At(tabsText, index)) t->color = onColor;
    contentPanel = At(contents, index);
    // Cleared first so that a page without a scroll view cannot end up moving the previous page's
    // view.
    scrollRect.Reset();
    if (SceneObject* cards = contentPanel.Get())
        if (SceneObject* view = cards->Parent()) scrollRect = view->GetComponent<ScrollView>();
    SnapTo(At(tabsCurentStage, index));
    Show(choosePanel.Get(), false);
    if (lockPanel.Get()) SetLockPanel(index);
}

void PVEMenuControl::SetLockPanel(int indexType) {
    SceneObject* panel = lockPanel.Get();
    if (!panel) return;
    const int need = UnlockLevelOf(indexType);
    // A locked kind's page can still be opened; this panel is then shown with the level it needs.
    panel->SetActive(DisplayedLevel() < need);
    SetText(ChildOf(ChildOf(panel, 0), 0), "Level " + std::to_string(need));
}

// Stacks the live cards from the top and activates only those that fit wholly in the view. Three
// cards of height 100 with a gap of 10 start at 0, 110 and 220, giving a list height of 320. In a
// view of 200 the scroll stops at 120, where only the third card, 220 to 320, is active.
void PVEMenuControl::ArrangePage(SceneObject* cards, ScrollView* view) {
    if (!cards) return;
    float y = 0;
    std::vector<std::pair<SceneObject*, float>> placed;
    for (int i = 0; i < cards->ChildCount(); ++i) {
        SceneObject* c = cards->Child(i);
        // A card destroyed by a rebuild can still be among the children, and counting it would
        // leave a hole in the stack.
        if (c->IsDestroyed()) continue;
        placed.emplace_back(c, y);
        y += c->rect.h + cardGap;
    }
    cards->rect.h = placed.empty() ? 0 : y - cardGap;
    const float viewH = view ? view->gameObject().rect.h : cards->rect.h;
    float scroll = 0;
    if (view) {
        // The inner max keeps the upper bound from going below zero, which std::clamp requires; a
        // list shorter than its view stays at scroll 0.
        view->scroll = std::clamp(view->scroll, 0.0f, std::max(0.0f, cards->rect.h - viewH));
        scroll = view->scroll;
        cards->rect.y = -scroll;
    }
    for (auto [c, top] : placed) {
        // The half unit absorbs float rounding, so a card lying exactly on the view's edge is not
        // hidden.
        const bool inside = top >= scroll - 0.5f && top + c->rect.h <= scroll + viewH + 0.5f;
        // A card out of view waits at the view's top, inside the window, until it scrolls in.
        c->rect.x = 0;
        c->rect.y = inside ? top : scroll;
        // Update runs this every frame, so the state is set only when it changes.
        if (c->ActiveSelf() != inside) c->SetActive(inside);
    }
}

void PVEMenuControl::Update() {
    // Every page is laid out, not just the open one, so rebuilt cards and changed scroll values
    // are picked up wherever they are.
    for (const auto& ref : contents) {
        SceneObject* cards = ref.Get();
        if (!cards) continue;
        SceneObject* view = cards->Parent();
        ArrangePage(cards, view ? view->GetComponent<ScrollView>() : nullptr);
    }
}

void PVEMenuControl::SnapTo(SceneObject* target) {
    SceneObject* cards = contentPanel.Get();
    ScrollView* view = scrollRect.Get();
    if (!cards || !view) return;
    view->scroll = 0;
    ArrangePage(cards, view);
    if (target && target->Parent() == cards) {
        // Where the card sits when the list is unscrolled: its stacked place.
        float top = 0;
        // The place is summed from the heights because a hidden card's own y holds the view's top,
        // not its position in the stack.
        for (int i = 0; i < cards->ChildCount(); ++i) {
            SceneObject* c = cards->Child(i);
            if (c == target) break;
            if (!c->IsDestroyed()) top += c->rect.h + cardGap;
        }
        // May go out of range: a top of 220 with an offset of 20 asks for 200, and the ArrangePage
        // call below cuts that to the list's limit. Without a valid target the list stays at the
        // top.
        view->scroll = top - offsetYscroll;
    }
    ArrangePage(cards, view);
}

void PVEMenuControl::ScrollBy(float steps) {
    SceneObject* cards = contentPanel.Get();
    ScrollView* view = scrollRect.Get();
    if (!cards || !view) return;
    float pitch = 0;
    // One step is the height of the first live card plus the gap. An empty list gives 0 and does
    // not move.
    for (int i = 0; i < cards->ChildCount() && pitch == 0; ++i)
        if (!cards->Child(i)->IsDestroyed()) pitch = cards->Child(i)->rect.h + cardGap;
    view->scroll += steps * pitch;
    ArrangePage(cards, view);
}

void PVEMenuControl::ScrollUp() { ScrollBy(-1); }
void PVEMenuControl::ScrollDown() { ScrollBy(1); }

void PVEMenuControl::BackToChoosing() {
    if (AudioControl* audio = AudioControl::myInstance(engine())) audio->PlayButtonSFX();
    for (auto& page : tabs) Show(page.Get(), false);
    Show(choosePanel.Get(), true);
}

// All the refusals come before the first change to the scene, so a rejected call leaves the menu
// as it was.
void PVEMenuControl::StartChallenge(int indexLevel, int levelType) {
    const std::vector<TimeRunningLevel>* levels = LevelsOf(levelType);
    // Also rejects unknown kinds, which StageKey below would otherwise treat as hurdle.
    if (!levels || indexLevel < 0 || indexLevel >= static_cast<int>(levels->size())) {
        LogError("no challenge stage " + std::to_string(indexLevel) + " of kind " + std::to_string(levelType));
        return;
    }
    // Only the next stage of an open kind, or one already cleared, can be raced: a win on a
    // later stage would skip stages and lap rows.
    const int next = engine().Require<PrefStore>().Get(StageKey(levelType));
    const int need = UnlockLevelOf(levelType);
    if (DisplayedLevel() < need) {
        Log("challenge stage " + std::to_string(indexLevel) + " of kind " + std::to_string(levelType) +
            " refused: the kind opens at level " + std::to_string(need));
        return;
    }
    // With 2 saved, stages 0 to 2 pass and stage 3 is refused. The value is read afresh, since the
    // card may have been built before the latest win.
    if (indexLevel > next) {
        Log("challenge stage " + std::to_string(indexLevel) + " of kind " + std::to_string(levelType) +
            " refused: the next stage is " + std::to_string(next));
        return;
    }
    CanvasComponentList* hub = CanvasComponentList::myInstance(engine());
    PVEGameSceneControl* race = pveControl.Get();
    // The race is looked up again in case the hub did not hold it yet when InitPVEMenu ran.
    if (!race && hub)
        if (ChallengeRace* r = hub->PVE.Get(); r && r->TypeName() == PVEGameSceneControl::StaticTypeName())
            race = static_cast<PVEGameSceneControl*>(r);
    if (!race) {
        LogError("challenge stage " + std::to_string(indexLevel) + " cannot start: the scene has no race");
        return;
    }
    const TimeRunningLevel& stage = (*levels)[static_cast<size_t>(indexLevel)];

    if (hub)
        if (TutorialGuide* tuto = hub->tuto.Get()) Show(tuto->panelTuto.Get(), false);
    GameMaster* gm = GameMaster::myInstance(engine());
    if (PlayerController* runner = gm ? gm->player.Get() : nullptr) {
        // Turned off first so that turning it on is a real change even for a runner that was
        // already active.
        runner->gameObject().SetActive(false);
        runner->gameObject().SetActive(true);
        runner->ResetRunning();
    }
    if (AudioControl* audio = AudioControl::myInstance(engine())) audio->PlayButtonSFX();
    if (WindowSwitch* bar = windowBar.Get()) bar->Close();
    if (gm) gm->AutoRunTurnOn(false);
    // The race gets its own copy of the stage, set before its scene is shown, so that nothing
    // started by the showing reads the previous stage.
    race->currentLevel = stage;
    race->currentIndexLevel = indexLevel;
    if (hub) {
        Show(hub->roomSceneUI.Get(), false);
        Show(hub->timeRunningUI.Get(), true);
        Show(hub->theRoomScene.Get(), false);
        Show(hub->timerRunScene.Get(), true);
    }
    if (gm) {
        // The index is sent as stored, counting from zero: the first stage is reported as level 0.
        if (AnalysticsControl* a = gm->analystics.Get())
            a->FireEvent("Play_PvE_" + std::string(RunningTypeName(stage.runningType)) + "_Level_" +
                         std::to_string(indexLevel));
        // Every running type other than TimerRun is played in the RivalRun mode.
        gm->SetModeGame(stage.runningType == RunningType::TimerRun ? ModeGame::TimerRun : ModeGame::RivalRun);
    }
}

}  // namespace zt
