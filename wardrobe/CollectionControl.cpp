/*
 * Fills the wardrobe window with item cards for the cat that the saved index points to. Start
 * marks the default items as owned, registers the window with the game master, opens tab 0 and
 * draws. UpdateUI sends each slot's list and current item to UpdateSingleTab, which clears the
 * slot's container and builds new cards. A card calls back into UpdateUI through the registered
 * window after an item is equipped.
 */
#include "wardrobe/CollectionControl.hpp"

#include "collection/CollectionOrder.hpp"
#include "core/AudioControl.hpp"
#include "core/GameMaster.hpp"
#include "core/PlayerController.hpp"
#include "core/SaveKeys.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "wardrobe/ItemCollectionUI.hpp"

namespace zt {

Character* CollectionControl::CurrentCharacter(Engine& engine) {
    GameMaster* gm = GameMaster::myInstance(engine);
    PlayerController* player = gm ? gm->player.Get() : nullptr;
    // The empty check keeps the fallback index 0 valid below: with 3 cats, a saved 5 or -1 gives
    // cat 0.
    if (!player || player->character.empty()) return nullptr;
    const int saved = engine.Require<PrefStore>().Get(keys::CurrentCharacter);
    size_t i = static_cast<size_t>(saved);
    if (saved < 0 || i >= player->character.size()) i = 0;  // as the runner shows a stale index
    return player->character[i].Get();
}

void CollectionControl::Start() {
    // Runs before the draw, so that the default items' cards come out as owned.
    UnlockDefault();
    if (GameMaster* gm = GameMaster::myInstance(engine())) gm->collection = this;
    ChangeTab(0);
    UpdateUI();
}

void CollectionControl::UnlockDefault() {
    Character* cat = CurrentCharacter(engine());
    if (!cat) return;
    PrefStore& p = engine().Require<PrefStore>();
    const EquipmentGroup& g = cat->myEquipment;
    // An empty slot list has no default to own.
    for (const std::vector<EquipmentInformation>* list : {&g.all_Skin, &g.all_Hood, &g.all_Mask, &g.all_Shirt})
        if (!list->empty()) p.Set(keys::ItemUnlocked(list->front().nameId), 1);
}

void CollectionControl::ChangeTab(int index) {
    for (const Ref<SceneObject>& t : tabs)
        if (SceneObject* o = t.Get()) o->SetActive(false);
    for (const Ref<Text>& t : tabsText)
        if (Text* label = t.Get()) label->color = offColor;
    // A negative index leaves all tabs off. The two lists are bounded apart, so their lengths may
    // differ.
    if (index >= 0) {
        const size_t i = static_cast<size_t>(index);
        if (i < tabs.size())
            if (SceneObject* o = tabs[i].Get()) o->SetActive(true);
        if (i < tabsText.size())
            if (Text* label = tabsText[i].Get()) label->color = onColor;
    }
    if (AudioControl* audio = AudioControl::myInstance(engine())) audio->PlayButtonSFX();
}

void CollectionControl::UpdateUI() {
    Character* cat = CurrentCharacter(engine());
    static const std::vector<EquipmentInformation> kNone;
    const EquipmentGroup* g = cat ? &cat->myEquipment : nullptr;
    // Both choices are const vectors, so the reference binds to the cat's own list and not to a
    // copy; UpdateSingleTab matches items by address.
    UpdateSingleTab(skinContent.Get(), g ? g->all_Skin : kNone, g ? g->current_Skin : nullptr);
    UpdateSingleTab(hoodContent.Get(), g ? g->all_Hood : kNone, g ? g->curent_Hood : nullptr);
    UpdateSingleTab(shirtContent.Get(), g ? g->all_Shirt : kNone, g ? g->current_Shirt : nullptr);
    UpdateSingleTab(maskContent.Get(), g ? g->all_Mask : kNone, g ? g->current_Mask : nullptr);
}

void CollectionControl::UpdateSingleTab(SceneObject* content, const std::vector<EquipmentInformation>& listEquip,
                                        const EquipmentInformation* current) {
    if (!content) return;
    for (int i = 0; i < content->ChildCount(); ++i) content->Child(i)->Destroy();
    if (!item) return;
    for (const EquipmentInformation* e : SortList(listEquip)) {
        SceneObject* card = engine().Instantiate(item, *content);
        card->name = e->nameId;  // a card is found by its item's name
        auto* ui = card->GetComponent<ItemCollectionUI>();
        if (!ui) continue;
        ui->myEquipment = *e;
        // Taken from the unsorted list, because Equip hands this index to the cat and the card's
        // sorted place may differ.
        ui->index = IndexInList(listEquip, e);
        ui->UpdateData();
        // Compares addresses, so current must point into listEquip to be recognised.
        if (e == current)
            if (Button* b = ui->equipButton.Get()) b->interactable = false;
    }
}

}  // namespace zt
