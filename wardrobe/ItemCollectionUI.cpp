/*
 * Draws one item card and carries out its unlock, upgrade and equip actions. UpdateData paints the
 * card from myEquipment and the saved values, and calls CheckUnlock while the item is not owned.
 * CheckUnlock sets up the unlock button for the item's unlock type and can itself unlock an ads
 * item. Unlocking and upgrading change the saved state first, then redraw the card, then have the
 * game master refresh the rest. myEquipment and index must be set before any of this runs.
 */
#include "wardrobe/ItemCollectionUI.hpp"

#include "core/AnalysticsControl.hpp"
#include "core/AudioControl.hpp"
#include "core/CanvasComponentList.hpp"
#include "core/DisplayFormat.hpp"
#include "core/GameMaster.hpp"
#include "core/SafeMath.hpp"
#include "core/SaveKeys.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "wardrobe/CollectionControl.hpp"

namespace zt {

PrefStore& ItemCollectionUI::Prefs() const { return engine().Require<PrefStore>(); }

GameMaster* ItemCollectionUI::Master() const { return GameMaster::myInstance(engine()); }

// Null when the card has no unlock button; the two helpers below then do nothing, so their callers
// need no checks.
SceneObject* ItemCollectionUI::UnlockChild(int position) const {
    Button* b = unlockButton.Get();
    return b ? b->gameObject().Child(position) : nullptr;
}

void ItemCollectionUI::ShowUnlockChild(int position, bool shown) const {
    if (SceneObject* c = UnlockChild(position)) c->SetActive(shown);
}

void ItemCollectionUI::SetUnlockText(int position, const std::string& text) const {
    if (SceneObject* c = UnlockChild(position))
        if (Text* t = c->GetComponent<Text>()) t->text = text;
}

// Each widget is optional and skipped when its reference is null. Ownership is read from the
// preferences on every call and not kept in the card, so a redraw after a save shows the new
// state.
void ItemCollectionUI::UpdateData() {
    const EquipmentInformation& e = myEquipment;
    CanvasComponentList* hub = CanvasComponentList::myInstance(engine());
    GameMaster* gm = Master();
    PrefStore& p = Prefs();
    if (Image* i = icon.Get()) i->art = e.icon;
    if (Image* t = tier.Get()) {
        // A tier with no badge shows none rather than reading past the list.
        const bool known = hub && e.tier >= 0 && static_cast<size_t>(e.tier) < hub->tier.size();
        t->art = known ? hub->tier[static_cast<size_t>(e.tier)] : std::string();
        t->SetEnabled(known);
    }
    if (Text* t = nameItem.Get()) t->text = e.nameId;
    if (Button* up = upgradeButton.Get()) {
        if (e.buff != BuffType::None) {
            up->gameObject().SetActive(true);
            // With a cost of 50, a balance of 49 gives the gray face and 50 the yellow one. Only
            // the colour changes here; a press without enough diamonds is answered by the warning
            // in ClickUpgrade.
            if (Image* face = up->gameObject().GetComponent<Image>(); face && hub)
                face->color = p.Get(keys::Diamond) < e.upgradeCost ? hub->buttonGray : hub->buttonSqrYellow;
            if (Text* t = upgradeCost.Get()) t->text = std::to_string(e.upgradeCost);
            if (Text* t = upgradeValue.Get()) t->text = "+" + GeneralNumber(e.upgradeBonusValue) + "%";
        } else {
            up->gameObject().SetActive(false);
        }
    }
    if (Text* t = descript.Get()) t->text = gm ? gm->GetEquipmentDescript(e) : std::string();
    const bool owned = p.Get(keys::ItemUnlocked(e.nameId)) > 0;
    if (SceneObject* o = ownSet.Get()) o->SetActive(owned);
    if (SceneObject* o = lockSet.Get()) o->SetActive(!owned);
    if (SceneObject* o = lockIcon.Get()) o->SetActive(!owned);
    // Comes last, since it can unlock the item and redraw the card through a nested UpdateData,
    // whose result must stand.
    if (!owned) CheckUnlock();
}

// Hides the children that don't belong to the unlock type and never shows one again, so it counts
// on a card whose children start out visible.
void ItemCollectionUI::CheckUnlock() {
    const EquipmentInformation& e = myEquipment;
    PrefStore& p = Prefs();
    switch (e.unlock) {
        case UnlockType::GoldCoin:
            for (int c : {kDiamondChild, kAdChild, kConditionChild}) ShowUnlockChild(c, false);
            SetUnlockText(kAmountChild, GeneralNumber(e.valueUnlock));
            break;
        case UnlockType::Diamond:
            for (int c : {kGoldChild, kAdChild, kConditionChild}) ShowUnlockChild(c, false);
            SetUnlockText(kAmountChild, GeneralNumber(e.valueUnlock));
            break;
        case UnlockType::Ads: {
            for (int c : {kDiamondChild, kGoldChild, kConditionChild}) ShowUnlockChild(c, false);
            const int watched = p.Get(keys::ItemAdsUnlock(e.nameId));
            // With 3 ads needed, a stored 2 shows the count and a stored 3 unlocks.
            // UnlockEquipment saves ownership before it redraws, so the nested UpdateData skips
            // this check and the recursion ends.
            if (e.valueUnlock <= static_cast<float>(watched)) {
                UnlockEquipment();
                return;
            }
            SetUnlockText(kAmountChild, std::to_string(watched) + " /" + GeneralNumber(e.valueUnlock));
            break;
        }
        case UnlockType::Condition: {
            for (int c : {kDiamondChild, kAdChild, kGoldChild, kAmountChild}) ShowUnlockChild(c, false);
            GameMaster* gm = Master();
            std::string condition = gm ? gm->GetTerm(e.descriptCondition) : std::string();
            if (condition.empty()) condition = e.descriptCondition;
            SetUnlockText(kConditionChild, condition);
            Button* b = unlockButton.Get();
            // A "Special" condition is a yes or no from the game master, and counts as not met
            // without one. Any other prefUnlock names the saved number to compare.
            if (e.prefUnlock == "Special") {
                const bool met = gm && gm->CheckSpecialUnlockEquipment(e.descriptCondition);
                if (!met) {
                    if (b) b->interactable = false;
                    return;
                }
            } else {
                int progress = p.GetInt(e.prefUnlock, 0);
                // The stored level counts from 0; players read it from 1.
                if (e.prefUnlock == "Level") progress = SatAdd(progress, 1);
                SetUnlockText(kConditionChild, condition + " \n" + std::to_string(progress) + "/" + GeneralNumber(e.valueUnlock));
                // For "Level", a stored 4 has become 5 here and meets a needed 5.
                if (e.valueUnlock > static_cast<float>(progress)) {
                    if (b) b->interactable = false;
                    return;
                }
            }
            // Reached only when the condition is met; the label then changes from the condition to
            // the unlock term.
            if (b) {
                b->interactable = true;
                CanvasComponentList* hub = CanvasComponentList::myInstance(engine());
                if (Image* face = b->gameObject().GetComponent<Image>(); face && hub) face->color = hub->buttonGreen;
            }
            SetUnlockText(kConditionChild, gm ? gm->GetTerm("Unlock") : std::string("Unlock"));
            break;
        }
    }
}

void ItemCollectionUI::ClickUnlock() {
    const EquipmentInformation& e = myEquipment;
    GameMaster* gm = Master();
    if (!gm) {
        LogError("item card " + e.nameId + ": no game master to pay through");
        return;
    }
    PrefStore& p = Prefs();
    switch (e.unlock) {
        case UnlockType::GoldCoin:
        case UnlockType::Diamond: {
            const bool gold = e.unlock == UnlockType::GoldCoin;
            const SaveKey<int>& purse = gold ? keys::GoldCoin : keys::Diamond;
            // Compared in double: a 32-bit balance does not fit a float exactly.
            if (static_cast<double>(e.valueUnlock) > static_cast<double>(p.Get(purse))) {
                Warn(gold);
                return;
            }
            // A price equal to the balance gets this far: 500 passes against 500, while 501 ends
            // in the warning.
            gm->AddPrefAValue(purse.name, -TruncToInt(static_cast<double>(e.valueUnlock)));
            UnlockEquipment();
            break;
        }
        case UnlockType::Ads:
            if (RewardedAds* ads = gm->ads.Get()) {
                // Set before the ad is requested, so that the receiver is in place by then. The
                // click itself unlocks nothing; the reward arrives through AddWatchsAdsValue.
                ads->itemCollectionReceiving = this;
                ads->CallShowRewardAds(6);
            } else {
                Log("item card " + e.nameId + ": no rewarded ads in this build; nothing is shown");
            }
            break;
        case UnlockType::Condition: UnlockEquipment(); break;
    }
}

void ItemCollectionUI::UnlockEquipment() {
    Prefs().Set(keys::ItemUnlocked(myEquipment.nameId), 1);
    UpdateData();
    GameMaster* gm = Master();
    if (!gm) return;
    gm->UpdateEverything();
    if (AnalysticsControl* a = gm->analystics.Get()) a->FireEvent("Unlock_Collection_" + myEquipment.nameId);
}

// Adds one watched ad, then redraws; the redraw reaches CheckUnlock, which unlocks the item once
// the count meets valueUnlock.
void ItemCollectionUI::AddWatchsAdsValue() {
    if (GameMaster* gm = Master()) gm->AddPrefAValue(keys::ItemAdsUnlock(myEquipment.nameId).name, 1);
    UpdateData();
}

// The key that AddWatchsAdsValue adds to and CheckUnlock reads; the three must stay the same.
std::string ItemCollectionUI::AdsUnlockKey() const { return keys::ItemAdsUnlock(myEquipment.nameId).name; }

void ItemCollectionUI::ClickUpgrade() {
    GameMaster* gm = Master();
    if (!gm) return;
    if (Prefs().Get(keys::Diamond) < myEquipment.upgradeCost) {
        WarningNotEnoughMoney();
        return;
    }
    // Negated in 64 bits: the lowest cost has no 32-bit negation.
    const int64_t pay = -static_cast<int64_t>(myEquipment.upgradeCost);
    // A cost of 30 gives -30. Only the lowest 32-bit cost gives 2147483648, one above the limit,
    // and is held at 2147483647.
    gm->AddPrefAValue(keys::Diamond.name, pay > INT32_MAX ? INT32_MAX : static_cast<int32_t>(pay));
    gm->AddPrefAValue(keys::CollectionUpgradeCount.name, 1);
    UpgradeEquipment();
}

// Makes no payment check of its own; ClickUpgrade compares the balance and pays before calling it.
void ItemCollectionUI::UpgradeEquipment() {
    if (CanvasComponentList* hub = CanvasComponentList::myInstance(engine())) hub->CallTouchFX();
    GameMaster* gm = Master();
    if (gm) gm->AddPrefAValue(keys::ItemUpgradeLevel(myEquipment.nameId).name, 1);
    UpdateData();
    if (!gm) return;
    gm->UpdateEverything();
    if (AnalysticsControl* a = gm->analystics.Get()) a->FireEvent("Upgrade_Collection_" + myEquipment.nameId);
}

void ItemCollectionUI::Equip() {
    if (AudioControl* audio = AudioControl::myInstance(engine())) audio->PlayButtonSFX();
    if (Character* cat = CollectionControl::CurrentCharacter(engine())) cat->ChangeEquipment(myEquipment.type, index);
    GameMaster* gm = Master();
    if (!gm) return;
    // Rebuilds all the tabs, this card's included, so that the disabled equip button moves to the
    // item now current. The call after it uses only the local gm, not the card's fields.
    if (CollectionScreen* screen = gm->collection.Get()) screen->UpdateUI();
    gm->UpdateEverything();
}

// Without a hub, a canvas or the warning template, nothing is shown.
void ItemCollectionUI::Warn(bool gold) {
    CanvasComponentList* hub = CanvasComponentList::myInstance(engine());
    if (!hub) return;
    const Template& warning = gold ? hub->notEnoughWarningGoldCoin : hub->notEnoughWarningDiamond;
    SceneObject* canvas = hub->canvas.Get();
    if (warning && canvas) engine().Instantiate(warning, *canvas);
}

void ItemCollectionUI::WarningNotEnoughGoldCoin() { Warn(true); }

void ItemCollectionUI::WarningNotEnoughMoney() { Warn(false); }

}  // namespace zt
