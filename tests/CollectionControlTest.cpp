/*
 * Checks the collection window against small catalogues made up for each test: which cards it
 * lists, which items it counts as owned, and how tabs, wearing and scrolling change it. A test
 * starts the game, sets the catalogues and then opens the window, because the cards are made from
 * the catalogue. Presses go through the real buttons, and the results are read from the cards, the
 * saved values and the cat itself. Wearing an item replaces the cards, so a test steps one frame
 * and looks them up again.
 */
#include "content/ScrollList.hpp"
#include "platform/engine/Button.hpp"
#include "tests/support/CollectionFixture.hpp"

namespace zt::test {
namespace {

class CollectionControlTest : public CollectionFixture {
protected:
    std::vector<std::string> Names(const Ref<SceneObject>& content) {
        std::vector<std::string> out;
        for (ItemCollectionUI* c : Cards(content)) out.push_back(c->myEquipment.nameId);
        return out;
    }
};

TEST_F(CollectionControlTest, ListsTheDefaultFirstThenTiersOneToFourWithCatalogueIndices) {
    Start();
    // Hood tiers are A 0, B 3, C 1, D 1, E 2 and F 5. A leads as the default, C and D keep their
    // catalogue order within tier 1, E and B follow, and F's tier is not listed.
    SetCatalogue(0, {Item("Fur", EquipType::Skin, 0)},
                 {Item("A", EquipType::Hood, 0), Item("B", EquipType::Hood, 3), Item("C", EquipType::Hood, 1),
                  Item("D", EquipType::Hood, 1), Item("E", EquipType::Hood, 2), Item("F", EquipType::Hood, 5)},
                 {Item("Bare shirt", EquipType::Shirt, 0)}, {Item("Bare mask", EquipType::Mask, 0)});
    Open();
    EXPECT_EQ(Names(window->hoodContent), (std::vector<std::string>{"A", "C", "D", "E", "B"}));
    std::vector<int32_t> indices;
    for (ItemCollectionUI* c : Cards(window->hoodContent)) indices.push_back(c->index);
    // A card keeps its item's catalogue position, not its place in the list: B is shown last but
    // has index 1. The saved choice is a catalogue position, so mixing the two would dress the cat
    // in the wrong item.
    EXPECT_EQ(indices, (std::vector<int32_t>{0, 2, 3, 4, 1}));
}

TEST_F(CollectionControlTest, AFreshWindowOwnsTheCurrentCatsDefaultsAndShowsAnEmptySlotAsAnEmptyTab) {
    Start();
    SetCatalogue(0, {Item("Fur", EquipType::Skin, 0), Item("Peach fur", EquipType::Skin, 1)},
                 {Item("Bare hood", EquipType::Hood, 0), Item("Red hood", EquipType::Hood, 1)},
                 {Item("Bare shirt", EquipType::Shirt, 0)}, {});
    SetCatalogue(1, {Item("Grey fur", EquipType::Skin, 0)}, {Item("Cap", EquipType::Hood, 0)},
                 {Item("Polo", EquipType::Shirt, 0)}, {Item("Bandit", EquipType::Mask, 0)});
    Open();
    EXPECT_EQ(gm().collection.Get(), window);
    // Opening the window unlocks position 0 of each filled slot, for the current cat alone; the
    // other cat's first items stay locked.
    for (const char* owned : {"Fur", "Bare hood", "Bare shirt"})
        EXPECT_EQ(store().GetInt(std::string(owned) + "Unlocked", 0), 1) << owned;
    for (const char* other : {"Peach fur", "Red hood", "Grey fur", "Cap", "Polo", "Bandit"})
        EXPECT_EQ(store().GetInt(std::string(other) + "Unlocked", 0), 0) << other;
    ItemCollectionUI* fur = Card(window->skinContent, "Fur");
    EXPECT_TRUE(fur->ownSet->ActiveSelf());
    EXPECT_FALSE(fur->equipButton->interactable) << "a fresh cat wears its first skin";
    EXPECT_FALSE(Card(window->skinContent, "Peach fur")->ownSet->ActiveSelf());
    EXPECT_TRUE(Cards(window->maskContent).empty());

    // Opened on the first tab; a tab control shows its page and lights its label.
    auto pageShown = [&] {
        std::vector<bool> v;
        for (const Ref<SceneObject>& t : window->tabs) v.push_back(t->ActiveSelf());
        return v;
    };
    EXPECT_EQ(pageShown(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(window->tabsText[0]->color, window->onColor);
    EXPECT_EQ(window->tabsText[3]->color, window->offColor);
    ASSERT_TRUE(engine().Press(*engine().FindPath("Canvas/WindowContent/CollectionWindow/Tabs/Masks")->GetComponent<Button>()));
    EXPECT_EQ(pageShown(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(window->tabsText[3]->color, window->onColor);
    EXPECT_EQ(window->tabsText[0]->color, window->offColor);
}

TEST_F(CollectionControlTest, AfterWearingAnItemOnlyItsCardCannotBeWornAgain) {
    // Both hoods start unlocked, so their cards offer the equip button without a purchase.
    Start({{"Red hoodUnlocked", 1}, {"CapUnlocked", 1}});
    SetCatalogue(0, {Item("Fur", EquipType::Skin, 0)},
                 {Item("Bare hood", EquipType::Hood, 0), Item("Red hood", EquipType::Hood, 1),
                  Item("Cap", EquipType::Hood, 2)},
                 {Item("Bare shirt", EquipType::Shirt, 0)}, {Item("Bare mask", EquipType::Mask, 0)});
    Open(1);
    // The cards are fetched on each call, because wearing an item replaces them and an older card
    // pointer would soon be stale.
    auto disabled = [&] {
        std::vector<std::string> v;
        for (ItemCollectionUI* c : Cards(window->hoodContent))
            if (!c->equipButton->interactable) v.push_back(c->myEquipment.nameId);
        return v;
    };
    // An unsaved hood is no hood at all, so even the bare hood's card can be pressed, unlike the
    // first skin, which counts as worn.
    EXPECT_TRUE(disabled().empty()) << "no hood is worn on a fresh save";
    ASSERT_TRUE(engine().Press(*Card(window->hoodContent, "Cap")->equipButton.Get()));
    EXPECT_EQ(store().GetInt("Hood-SetCurrentBlossom", -1), 2);
    game->Step();  // the replaced cards go at the end of the frame
    EXPECT_EQ(disabled(), std::vector<std::string>{"Cap"});
    EXPECT_EQ(Cat(0).myEquipment.curent_Hood, &Cat(0).myEquipment.all_Hood[2]);
    ASSERT_TRUE(engine().Press(*Card(window->hoodContent, "Red hood")->equipButton.Get()));
    game->Step();
    EXPECT_EQ(disabled(), std::vector<std::string>{"Red hood"});
    EXPECT_EQ(store().GetInt("Hood-SetCurrentHarle", -1), -1) << "the other cat keeps its outfit";
}

TEST_F(CollectionControlTest, ALongListScrollsARowAtATimeShowingOnlyWholeCards) {
    Start();
    std::vector<EquipmentInformation> hoods;
    // Hood 0 is the default and the rest share tier 1, so all eight are listed in catalogue order.
    for (int i = 0; i < 8; ++i) hoods.push_back(Item("Hood " + std::to_string(i), EquipType::Hood, i == 0 ? 0 : 1));
    SetCatalogue(0, {Item("Fur", EquipType::Skin, 0)}, hoods, {Item("Bare shirt", EquipType::Shirt, 0)},
                 {Item("Bare mask", EquipType::Mask, 0)});
    Open(1);
    auto shown = [&] {
        std::vector<std::string> v;
        // Cards scrolled out of view stay in the list but are inactive, so counting cards alone
        // would give eight.
        for (ItemCollectionUI* c : Cards(window->hoodContent))
            if (c->gameObject().ActiveSelf()) v.push_back(c->myEquipment.nameId);
        return v;
    };
    EXPECT_EQ(shown(), (std::vector<std::string>{"Hood 0", "Hood 1", "Hood 2", "Hood 3"}));
    auto* list = window->tabs[1]->GetComponent<ScrollList>();
    // Eight cards with four in view leave four steps, so the last two of the six have no effect.
    for (int i = 0; i < 6; ++i) list->ScrollDown();  // past the end stays at the last row
    EXPECT_EQ(shown(), (std::vector<std::string>{"Hood 4", "Hood 5", "Hood 6", "Hood 7"}));
    EXPECT_EQ(Card(window->hoodContent, "Hood 4")->gameObject().rect.y, 0);
    // One step up leads from first card 4 to 3 at once, so the steps past the end were not stored
    // up.
    list->ScrollUp();
    EXPECT_EQ(shown(), (std::vector<std::string>{"Hood 3", "Hood 4", "Hood 5", "Hood 6"}));
}

}  // namespace
}  // namespace zt::test
