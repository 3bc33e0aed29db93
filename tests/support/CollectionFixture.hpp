#pragma once
// The whole game headless with a small catalogue of its own on both cats, and the collection
// window opened from the window bar: what the item card and collection window tests drive.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/lib/Game.hpp"
#include "collection/Character.hpp"
#include "core/CanvasComponentList.hpp"
#include "core/GameMaster.hpp"
#include "core/PlayerController.hpp"
#include "platform/analytics/FakeAnalytics.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/localization/Localization.hpp"
#include "retention/ButtonWindowSetControl.hpp"
#include "tests/support/HeadlessGame.hpp"
#include "tests/support/TempFolder.hpp"
#include "wardrobe/CollectionControl.hpp"
#include "wardrobe/ItemCollectionUI.hpp"

namespace zt::test {

inline EquipmentInformation Item(std::string name, EquipType type, int32_t tier, BuffType buff = BuffType::Gold,
                                 float value = 10, UnlockType unlock = UnlockType::GoldCoin, float valueUnlock = 100) {
    EquipmentInformation e;
    e.nameId = std::move(name);
    e.type = type;
    e.tier = tier;
    e.icon = "items/bare";
    e.buff = buff;
    e.value = value;
    e.unlock = unlock;
    e.valueUnlock = valueUnlock;
    e.upgradeCost = 20;
    e.upgradeBonusValue = 2.5f;
    return e;
}

class CollectionFixture : public ::testing::Test {
protected:
    TempFolder dir{"zt-collection"};
    std::unique_ptr<Game> game;
    CollectionControl* window = nullptr;

    // Starts the game with `ints` saved; the test then gives the cats their catalogue and opens the window.
    void Start(const std::map<std::string, int>& ints = {}) {
        std::map<std::string, int> saved = {{"Level", 40}};  // every window button unlocked
        for (const auto& [k, v] : ints) saved[k] = v;
        game = StartHeadlessGame(dir.Path(), saved);
        ASSERT_TRUE(game);
        game->Step();
    }
    Engine& engine() { return game->engine(); }
    PrefStore& store() { return game->prefs(); }
    GameMaster& gm() { return *GameMaster::myInstance(engine()); }
    CanvasComponentList& hub() { return *CanvasComponentList::myInstance(engine()); }
    Character& Cat(int i) { return *gm().player->character[static_cast<size_t>(i)].Get(); }
    ButtonWindowSetControl& Bar() { return *engine().FindPath("Canvas/WindowBar")->GetComponent<ButtonWindowSetControl>(); }

    // Gives cat `cat` these lists (each slot's first item is its default).
    void SetCatalogue(int cat, std::vector<EquipmentInformation> skins, std::vector<EquipmentInformation> hoods,
                      std::vector<EquipmentInformation> shirts, std::vector<EquipmentInformation> masks) {
        EquipmentGroup& g = Cat(cat).myEquipment;
        g = EquipmentGroup{};
        g.all_Skin = std::move(skins);
        g.all_Hood = std::move(hoods);
        g.all_Shirt = std::move(shirts);
        g.all_Mask = std::move(masks);
        g.current_Skin = g.all_Skin.empty() ? nullptr : &g.all_Skin.front();
    }
    // Cat 0 with one default per slot and `shirts` after the bare shirt.
    void ShirtsOnly(std::vector<EquipmentInformation> shirts) {
        shirts.insert(shirts.begin(), Item("Bare shirt", EquipType::Shirt, 0, BuffType::None, 0));
        SetCatalogue(0, {Item("Fur", EquipType::Skin, 0, BuffType::None, 0)},
                     {Item("Bare hood", EquipType::Hood, 0, BuffType::None, 0)}, std::move(shirts),
                     {Item("Bare mask", EquipType::Mask, 0, BuffType::None, 0)});
    }
    // Opens (or opens again) the collection window through its window button, on page `tab`.
    void Open(int tab = 0) {
        Bar().ChangeWindow(2);
        game->Step();
        window = static_cast<CollectionControl*>(engine().FindComponentByType("CollectionControl"));
        ASSERT_NE(window, nullptr);
        window->ChangeTab(tab);
        game->Step();
    }
    // The live cards under a tab's list, top to bottom.
    std::vector<ItemCollectionUI*> Cards(const Ref<SceneObject>& content) {
        std::vector<ItemCollectionUI*> out;
        for (int i = 0; i < content->ChildCount(); ++i)
            if (SceneObject* c = content->Child(i); !c->IsDestroyed()) out.push_back(c->GetComponent<ItemCollectionUI>());
        return out;
    }
    ItemCollectionUI* Card(const Ref<SceneObject>& content, const std::string& name) {
        for (ItemCollectionUI* c : Cards(content))
            if (c->myEquipment.nameId == name) return c;
        return nullptr;
    }
    static bool Shown(const Ref<SceneObject>& o) { return o->ActiveSelf(); }
    static std::string UnlockText(const ItemCollectionUI& c, int child) {
        return c.unlockButton->gameObject().Child(child)->GetComponent<Text>()->text;
    }
    static bool UnlockChildShown(const ItemCollectionUI& c, int child) {
        return c.unlockButton->gameObject().Child(child)->ActiveSelf();
    }
    int Live(const Template& t) {
        int n = 0;
        SceneObject* canvas = hub().canvas.Get();
        for (int i = 0; i < canvas->ChildCount(); ++i)
            if (!canvas->Child(i)->IsDestroyed() && canvas->Child(i)->name == t.name) ++n;
        return n;
    }
    std::vector<std::string> Events() { return game->fakeAnalytics()->TakeEvents(); }
};

}  // namespace zt::test
