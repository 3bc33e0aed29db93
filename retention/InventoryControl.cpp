/*
 * Runs the inventory window's pages, background choice and cat choice. Enabling it redraws both
 * sets of marks from the save and opens page 0. A choice changes the game's state first, and
 * CheckBackground or CheckEquipment then redraws from the saved values, so the marks follow the
 * save and not the press. A background not yet owned goes to the rewarded-ad flow instead.
 */
#include "retention/InventoryControl.hpp"

#include <string>

#include "ads/AdsControl.hpp"
#include "core/AudioControl.hpp"
#include "core/GameMaster.hpp"
#include "core/PlayerController.hpp"
#include "core/SaveKeys.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace zt {
namespace {
// Accepts a null face, so an entry without child 0 is skipped quietly.
void Show(SceneObject* face, int child, bool shown) {
    if (SceneObject* mark = face ? face->Child(child) : nullptr) mark->SetActive(shown);
}
template <typename T>
bool InRange(int index, const std::vector<T>& list) {
    return index >= 0 && static_cast<size_t>(index) < list.size();
}
}  // namespace

void InventoryControl::OnEnable() {
    CheckEquipment();
    CheckBackground();
    ChangeTab(0);
}

void InventoryControl::ButtonSound() {
    if (AudioControl* audio = AudioControl::myInstance(engine())) audio->PlayButtonSFX();
}

// Turns every page and label off before turning one on, so at most one is selected; an index out
// of range leaves none.
void InventoryControl::ChangeTab(int index) {
    ButtonSound();
    for (const Ref<SceneObject>& t : tabs)
        if (SceneObject* o = t.Get()) o->SetActive(false);
    for (const Ref<Text>& t : tabsText)
        if (Text* label = t.Get()) label->color = offColor;
    if (InRange(index, tabs))
        if (SceneObject* o = tabs[static_cast<size_t>(index)].Get()) o->SetActive(true);
    if (InRange(index, tabsText))
        if (Text* label = tabsText[static_cast<size_t>(index)].Get()) label->color = onColor;
}

// `asking` only words the log line. Callers take null as a reason to do nothing more.
SceneObject* InventoryControl::Entry(int index, const char* asking) {
    SceneObject* entry = InRange(index, equipBackground) ? equipBackground[static_cast<size_t>(index)].Get() : nullptr;
    if (!entry) LogError(std::string(asking) + ": there is no background " + std::to_string(index) + "; nothing done");
    return entry;
}

void InventoryControl::CheckBackground() {
    PrefStore& p = engine().Require<PrefStore>();
    for (const Ref<SceneObject>& e : equipBackground) {
        SceneObject* entry = e.Get();
        if (!entry) continue;
        SceneObject* face = entry->Child(0);
        Show(face, 1, p.Get(keys::BackgroundOwned(entry->name)) <= 0);
        // Cleared on every entry here and set on one after the loop, so a previous background
        // cannot keep its in-use mark.
        Show(face, 2, false);
    }
    // A "LastBackground" from elsewhere (a remote start-up choice) may name no entry.
    const int inUse = p.Get(keys::LastBackground);
    if (SceneObject* entry = Entry(inUse, "the background in use")) Show(entry->Child(0), 2, true);
}

void InventoryControl::ChangeBackground(int index) {
    ButtonSound();
    SceneObject* entry = Entry(index, "choosing a background");
    if (!entry) return;
    // Ownership is saved under the entry's name, not its index, so entries can't be renamed
    // without losing what the player owns.
    const SaveKey<int> owned = keys::BackgroundOwned(entry->name);
    if (engine().Require<PrefStore>().Get(owned) > 0) {
        if (GameMaster* gm = GameMaster::myInstance(engine())) gm->ChangeBackground(index);
        // Comes after the game master's change, because it reads the background in use back from
        // the save.
        CheckBackground();
        return;
    }
    // Not owned: one rewarded ad unlocks it; the ad flow marks it owned and calls back here.
    AdsControl* ads = AdsControl::myInstance(engine());
    if (!ads) {
        Log("background " + entry->name + " is locked and there are no rewarded ads; nothing done");
        return;
    }
    // Set before the ad is requested, so that the ad flow knows which key to mark as owned.
    ads->prefUnlock = owned.name;
    ads->CallShowRewardAds(7);
}

// Makes every cat button pressable, then switches off the current cat's: with cat 1 in use, button
// 0 can be pressed and button 1 cannot.
void InventoryControl::CheckEquipment() {
    for (const Ref<Button>& b : equipCharacter)
        if (Button* button = b.Get()) button->interactable = true;
    const int current = engine().Require<PrefStore>().Get(keys::CurrentCharacter);
    if (!InRange(current, equipCharacter)) {
        LogError("the current cat " + std::to_string(current) + " has no button; every cat button left choosable");
        return;
    }
    if (Button* button = equipCharacter[static_cast<size_t>(current)].Get()) button->interactable = false;
}

void InventoryControl::ChangeCharacter(int index) {
    if (!InRange(index, equipCharacter)) {
        LogError("there is no cat " + std::to_string(index) + " to choose; nothing done");
        return;
    }
    // Saved before CheckEquipment, which reads the current cat from the save and not from `index`.
    engine().Require<PrefStore>().Set(keys::CurrentCharacter, index);
    CheckEquipment();
    if (GameMaster* gm = GameMaster::myInstance(engine())) {
        gm->UpdateEverything();
        if (PlayerController* player = gm->player.Get()) player->UpdateCharacterChange();
    }
    ButtonSound();
}

}  // namespace zt
