/*
 * Builds the collection window and the item cards it lists, both as layout templates whose
 * callbacks add components and connect them to nodes by path. The window's control receives the
 * card template together with four page lists, one for each kind of item, and its tabs and tab
 * labels are collected in step with the pages. The card's callback also adds a second component
 * that shares the equip button with the card.
 */
#include "content/CollectionWindow.hpp"

#include <string>

#include "content/BackKeyClose.hpp"
#include "content/BurstIconView.hpp"
#include "content/WornLook.hpp"
#include "core/CanvasComponentList.hpp"
#include "content/ScrollList.hpp"
#include "wardrobe/CollectionControl.hpp"
#include "wardrobe/ItemCollectionUI.hpp"

namespace zt {

Template MakeItemCard(const LayoutSet& layouts) {
    return LayoutTemplate("ItemCard", layouts.Find("item_card"), [](SceneObject& root, LayoutBuild& build) {
        auto* card = root.AddComponent<ItemCollectionUI>();
        build.Wire(card->icon, "Icon");
        build.Wire(card->tier, "Tier");
        build.Wire(card->lockIcon, "Lock");
        build.Wire(card->nameItem, "Name");
        build.Wire(card->descript, "Descript");
        build.Wire(card->ownSet, "Own");
        build.Wire(card->lockSet, "Locked");
        // Wearing and upgrading are offered only on an owned card, unlocking only on a locked one.
        build.Wire(card->equipButton, "Own/Equip");
        build.Wire(card->upgradeButton, "Own/Upgrade");
        build.Wire(card->upgradeCost, "Own/Upgrade/Cost");
        build.Wire(card->upgradeValue, "Own/Upgrade/Value");
        build.Wire(card->unlockButton, "Locked/Unlock");
        // This has to follow the wiring above, since the button is copied from the card's field,
        // not looked up again.
        auto* worn = root.AddComponent<WornLook>();
        worn->button = card->equipButton;
        build.Wire(worn->face, "Own/Equip");
        build.Wire(worn->label, "Own/Equip/Label");
        // Without a hub in the scene the worn colour keeps the component's default.
        if (CanvasComponentList* hub = CanvasComponentList::myInstance(root.engine())) worn->wornColor = hub->buttonGray;
        for (const char* mark : {"Own/Upgrade/DiamondMark", "Locked/Unlock/DiamondMark"})
            if (auto* o = build.Get<SceneObject>(mark)) o->AddComponent<BurstIconView>()->kind = "diamond";
        if (auto* o = build.Get<SceneObject>("Locked/Unlock/GoldMark")) o->AddComponent<BurstIconView>()->kind = "gold";
    });
}

Template MakeCollectionWindow(const LayoutSet& layouts, Ref<ButtonWindowSetControl> bar) {
    const Template card = MakeItemCard(layouts);
    return LayoutTemplate("CollectionWindow", layouts.Find("collection_window"), [bar, card](SceneObject& root,
                                                                                             LayoutBuild& build) {
        build.Target(bar.Get());
        build.Wire(root.AddComponent<BackKeyClose>()->closeButton, "Close");
        auto* control = root.AddComponent<CollectionControl>();
        control->item = card;
        // Matches slots below by position: contents[2] is the shirt list and slots[2] names its
        // page, Pages/Shirts.
        Ref<SceneObject>* contents[4] = {&control->skinContent, &control->hoodContent, &control->shirtContent,
                                         &control->maskContent};
        const char* slots[4] = {"Skins", "Hoods", "Shirts", "Masks"};
        for (int i = 0; i < 4; ++i) {
            const std::string slot = slots[i];
            SceneObject* page = build.Get<SceneObject>("Pages/" + slot);
            Text* label = build.Get<Text>("Tabs/" + slot + "/Label");
            // Both parts must exist before anything is added, so tabs and tabsText keep the same
            // length and order. A skipped slot shifts the later ones down: with no Hoods page,
            // Shirts becomes entry 1.
            if (!page || !label) continue;
            page->AddComponent<ScrollList>();
            control->tabs.push_back(page);
            control->tabsText.push_back(label);
            build.Wire(*contents[i], "Pages/" + slot + "/List");
        }
    });
}

}  // namespace zt
