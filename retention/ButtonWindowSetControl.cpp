/*
 * Locks menu buttons by player level and swaps the open window. CheckUnlock runs at Start and on
 * each level event; it refreshes `level` first, because SetButtonStatus compares against that
 * field. Both ChangeWindow overloads run Close and then Spawn, which share curentWindow,
 * openIndex_ and the look of the bar's buttons.
 */
#include "retention/ButtonWindowSetControl.hpp"

#include <string>

#include "challenges/PVEMenuControl.hpp"
#include "core/AudioControl.hpp"
#include "core/SaveKeys.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Text.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "retention/RemoteConfig.hpp"
#include "retention/ShopControl.hpp"

namespace zt {
namespace {
// A missing child is skipped, so a button may lack some of its marks.
void ShowChild(SceneObject& o, int index, bool shown) {
    if (SceneObject* c = o.Child(index)) c->SetActive(shown);
}
}  // namespace

void ButtonWindowSetControl::Awake() {
    // The callback captures `this`, so the subscription is kept in levelUnlock_ and released in
    // OnDestroy.
    levelUnlock_ = GameEvents::Of(engine()).levelReached.Subscribe([this](const LevelReached&) { CheckUnlock(); },
                                                                   kLevelReachedWindowBar);
}

void ButtonWindowSetControl::Start() { CheckUnlock(); }

void ButtonWindowSetControl::OnDestroy() { levelUnlock_.Reset(); }

void ButtonWindowSetControl::CheckUnlock() {
    const RemoteConfig* rc = engine().Find<RemoteConfig>();
    // Without a RemoteConfig the default values of UnlockFeature decide the locks.
    const UnlockFeature row = rc ? rc->GetUnlockFeatureType() : UnlockFeature{};
    PrefStore& p = engine().Require<PrefStore>();
    const int32_t saved = p.Get(keys::Level);
    // The saved level counts from 0 and the shown one from 1: saved 4 gives level 5. INT32_MAX is
    // kept as it is, since adding 1 would overflow.
    level = saved < INT32_MAX ? saved + 1 : saved;

    // An index past the list gives null, which SetButtonStatus and CheckStatusPVE both ignore.
    auto button = [&](int i) -> Button* {
        return i < static_cast<int>(buttonSetBtn.size()) ? buttonSetBtn[static_cast<size_t>(i)].Get() : nullptr;
    };
    SetButtonStatus(button(kChallenge), row.PVE_Sprint_Unlock);
    // Tabs 0 timed run, 2 long run, 3 hurdle run; the rival race has no new-tab marker.
    CheckStatusPVE(button(kChallenge), level, row.PVE_30s_Unlock, 0);
    CheckStatusPVE(button(kChallenge), level, row.PVE_Durable_Unlock, 2);
    CheckStatusPVE(button(kChallenge), level, row.PVE_Hurdle_Unlock, 3);
    SetButtonStatus(button(kUpgrade), row.Upgrade_Unlock);
    SetButtonStatus(button(kCollection), row.Collect_Shop_Unlock);
    SetButtonStatus(button(kInventory), row.Upgrade_Unlock);
    SetButtonStatus(button(kShop), row.Collect_Shop_Unlock);

    // The order must match rightBarFeature. The first two entries also go away for good progress:
    // at 7 received days and at step 10, whatever the level.
    const bool shown[4] = {
        p.Get(keys::ReceivedDayWeekly) < 7 && level >= row.Collect_Shop_Unlock,
        p.Get(keys::RewardTimerProgressStep) < 10 && level >= row.Upgrade_Unlock,
        level >= row.PVE_30s_Unlock,
        level >= row.Collect_Shop_Unlock,
    };
    for (size_t i = 0; i < rightBarFeature.size() && i < 4; ++i)
        if (SceneObject* entry = rightBarFeature[i].Get()) entry->SetActive(shown[i]);
}

// Children 1 and 2 show while unlocked, child 3 is the lock with its label in child 0, and child 4
// is the new mark. With levelNeed 5, level 4 is locked under "Level 5" and level 5 is open.
void ButtonWindowSetControl::SetButtonStatus(Button* b, int levelNeed) {
    if (!b) return;
    SceneObject& o = b->gameObject();
    const bool locked = level < levelNeed;
    b->interactable = !locked;
    ShowChild(o, 1, !locked);
    ShowChild(o, 2, !locked);
    ShowChild(o, 3, locked);
    if (SceneObject* lock = o.Child(3))
        if (SceneObject* label = lock->Child(0))
            if (Text* t = label->GetComponent<Text>()) t->text = "Level " + std::to_string(levelNeed);
    if (!locked) {
        PrefStore& p = engine().Require<PrefStore>();
        // The key comes from the object's name, so renaming a button in the scene raises its new
        // mark once more.
        const SaveKey<int> key = keys::ButtonUnlockNotice(o.name);
        if (p.Get(key) == 0) {
            ShowChild(o, 4, true);
            p.Set(key, 1);
        }
    }
}

// Only reads the saved flag, unlike SetButtonStatus, so the mark is raised at each check until
// that tab's flag is stored elsewhere. It never lowers the mark.
void ButtonWindowSetControl::CheckStatusPVE(Button* b, int lvl, int need, int index) {
    if (!b || lvl < need) return;
    if (engine().Require<PrefStore>().Get(keys::FirstOpenTabPve(index)) == 0)
        ShowChild(b->gameObject(), 4, true);
}

// Also runs at the start of every ChangeWindow, so it must work with no window open. It resets all
// the buttons instead of only the one at openIndex_.
void ButtonWindowSetControl::Close() {
    if (AudioControl* audio = AudioControl::myInstance(engine())) audio->PlayButtonSFX();
    for (auto& ref : buttonSet) {
        Image* img = ref.Get();
        if (!img) continue;
        img->color = Color{255, 255, 255, 255};
        img->SetEnabled(true);
        ShowChild(img->gameObject(), 0, false);
    }
    if (SceneObject* w = curentWindow.Get()) w->Destroy();
    curentWindow.Reset();
    openIndex_ = -1;
}

// Expects Close to have run, since it overwrites curentWindow without destroying the old window.
// On false nothing was created and openIndex_ stays as it was.
bool ButtonWindowSetControl::Spawn(int index, const Template& tmpl) {
    SceneObject* parent = contentWindow.Get();
    if (!parent || !tmpl) {
        LogError("window " + std::to_string(index) + " cannot open: no content area or no window template");
        return false;
    }
    curentWindow = engine().Instantiate(tmpl, *parent);
    openIndex_ = index;
    if (index < static_cast<int>(buttonSet.size()))
        if (Image* img = buttonSet[static_cast<size_t>(index)].Get()) {
            // The button's own image gives way to its child 0 as the selected look; Close undoes
            // both.
            img->SetEnabled(false);
            ShowChild(img->gameObject(), 0, true);
        }
    return true;
}

// Indexes windowSet unchecked, so callers must test the range first, as both ChangeWindow
// overloads do.
const Template& ButtonWindowSetControl::TemplateOf(int index) const {
    const RemoteConfig* rc = engine().Find<RemoteConfig>();
    const bool alter = index == kChallenge && rc && rc->pve_type_UI != 0 && alterPVE;
    return alter ? alterPVE : windowSet[static_cast<size_t>(index)];
}

void ButtonWindowSetControl::ChangeWindow(int index) {
    // Comes before the range check, so a bad index still closes the window that was open.
    Close();
    if (index < 0 || index >= static_cast<int>(windowSet.size())) {
        LogError("no window " + std::to_string(index));
        return;
    }
    Spawn(index, TemplateOf(index));
}

void ButtonWindowSetControl::ChangeWindow(int index, int tab) {
    Close();
    if (index < 0 || index >= static_cast<int>(windowSet.size())) {
        LogError("no window " + std::to_string(index));
        return;
    }
    // The shop and the challenge window have start pages; any other window opens as usual.
    if (index != kShop && index != kChallenge)
        LogError("window " + std::to_string(index) + " has no tabs; tab " + std::to_string(tab) + " ignored");
    // The challenge window keeps the layout the remote chose; its page is set like the shop's tab.
    if (!Spawn(index, index == kChallenge ? TemplateOf(index) : windowSet[static_cast<size_t>(index)])) return;
    // The start page is set here once the window exists, before its first frame.
    if (SceneObject* w = curentWindow.Get()) {
        // The tab goes to whichever component the window has; a window with neither ignores it.
        if (auto* shop = w->GetComponent<ShopControl>()) shop->startTab = tab;
        if (auto* menu = w->GetComponent<PVEMenuControl>()) menu->startTab = tab;
    }
}

int ButtonWindowSetControl::OpenWindowIndex() const {
    const SceneObject* w = curentWindow.Get();
    // A window destroyed by other means leaves openIndex_ stale, so the object itself is tested
    // before the index is believed.
    return w && !w->IsDestroyed() ? openIndex_ : -1;
}

}  // namespace zt
