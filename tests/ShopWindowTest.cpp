/*
 * Plays the shop through the complete game, from a prepared save, by pressing buttons at their
 * scene paths and reading back the scene and the saved values. A press or window change takes
 * effect over the following frames, so the game is stepped before anything is checked. One test
 * covers which page the shop opens on, the other follows purchases through the confirmation panel
 * to the save and back to the offers shown.
 */
#include <gtest/gtest.h>

#include "app/lib/Game.hpp"
#include "core/SaveKeys.hpp"
#include "platform/engine/Button.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "retention/ButtonWindowSetControl.hpp"
#include "tests/support/HeadlessGame.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt {
namespace {

class ShopWindowTest : public ::testing::Test {
protected:
    test::TempFolder dir{"zt-shop"};
    std::unique_ptr<Game> game;
    Engine* e = nullptr;
    ButtonWindowSetControl* bar = nullptr;

    // The consent record is written before the game starts on the same folder. The first step lets
    // the components start, after which the window bar can be looked up.
    void SetUp() override {
        test::ConsentOnRecord(dir.Path());
        game = test::StartHeadlessGame(dir.Path(), {{"Level", 40}, {"Diamond", 7}});
        ASSERT_TRUE(game);
        game->Step();
        e = &game->engine();
        bar = e->Find<ButtonWindowSetControl>();
        ASSERT_NE(bar, nullptr);
    }
    // False when the path leads nowhere, when the object has no button, or when the engine does
    // not accept the press, so a wrong path fails the asserting test.
    bool Press(const std::string& path) {
        SceneObject* o = e->FindPath(path);
        Button* b = o ? o->GetComponent<Button>() : nullptr;
        return b && e->Press(*b);
    }
    // False for a hidden object and also for one that does not exist, so a panel may be either
    // switched off or removed when it closes.
    bool Shown(const std::string& path) {
        SceneObject* o = e->FindPath(path);
        return o && o->ActiveInHierarchy();
    }
    int Saved(const SaveKey<int>& k) { return game->prefs().Get(k); }
    static constexpr const char* kShop = "Canvas/WindowContent/ShopWindow";
};

TEST_F(ShopWindowTest, OffersEntryAndStartTabsOpenTheShopOnTheirPage) {
    ASSERT_TRUE(Press("Canvas/RightBar/Entry3"));
    game->Step();
    EXPECT_EQ(bar->OpenWindowIndex(), ButtonWindowSetControl::kShop);
    EXPECT_TRUE(Shown(std::string(kShop) + "/Page0"));
    EXPECT_FALSE(Shown(std::string(kShop) + "/Page2"));

    // The shop is already open on page 0 here, so asking for page 2 has to switch pages within an
    // open window.
    bar->ChangeWindow(ButtonWindowSetControl::kShop, 2);
    game->Step();
    EXPECT_TRUE(Shown(std::string(kShop) + "/Page2"));
    EXPECT_FALSE(Shown(std::string(kShop) + "/Page0"));
    // A tab the shop does not have: logged, and the pages stay as authored (the first shown).
    bar->ChangeWindow(ButtonWindowSetControl::kShop, 9);
    game->Step();
    EXPECT_EQ(bar->OpenWindowIndex(), ButtonWindowSetControl::kShop);
    EXPECT_TRUE(Shown(std::string(kShop) + "/Page0"));
    EXPECT_FALSE(Shown(std::string(kShop) + "/Page1"));
    EXPECT_FALSE(Shown(std::string(kShop) + "/Page2"));
}

TEST_F(ShopWindowTest, SimulatedPurchaseGrantsOnlyOnConfirm) {
    bar->ChangeWindow(ButtonWindowSetControl::kShop, 0);
    game->Step();
    ASSERT_TRUE(Press(std::string(kShop) + "/Page0/SilverBoost/Buy"));
    game->Step();
    ASSERT_TRUE(Shown("Canvas/SimulatedPurchase"));
    ASSERT_TRUE(Press("Canvas/SimulatedPurchase/Box/Cancel"));
    // Two frames are allowed for the answer and its consequences before the panel and the save are
    // checked.
    game->Step();
    game->Step();
    EXPECT_FALSE(Shown("Canvas/SimulatedPurchase"));
    EXPECT_EQ(Saved(keys::SilverBoost), 0);
    EXPECT_EQ(Saved(keys::X2Boost), 0);
    // Cancelling leaves the player in the shop, in contrast to the confirmed pack below.
    EXPECT_EQ(bar->OpenWindowIndex(), ButtonWindowSetControl::kShop);

    ASSERT_TRUE(Press(std::string(kShop) + "/Page0/DiamondPack/Buy"));
    game->Step();
    ASSERT_TRUE(Press("Canvas/SimulatedPurchase/Box/Confirm"));
    game->Step();
    game->Step();
    for (const SaveKey<int>* k : {&keys::DiamondPack, &keys::X4Boost, &keys::RemoveAds, &keys::AutorunUnlocked})
        EXPECT_EQ(Saved(*k), 1) << k->name;
    EXPECT_EQ(Saved(keys::StarterPack), 0);
    EXPECT_EQ(Saved(keys::X2Boost), 0);
    // Still the 7 from the prepared save: despite its name the pack adds no diamonds, it sets the
    // four flags checked above.
    EXPECT_EQ(Saved(keys::Diamond), 7);
    EXPECT_EQ(bar->OpenWindowIndex(), -1);  // the grant closes the shop

    // Owned offers no longer show; the others still do.
    bar->ChangeWindow(ButtonWindowSetControl::kShop, 0);
    game->Step();
    EXPECT_FALSE(Shown(std::string(kShop) + "/Page0/DiamondPack"));
    EXPECT_TRUE(Shown(std::string(kShop) + "/Page0/SilverBoost"));
    ASSERT_TRUE(Press(std::string(kShop) + "/Page0/SetBlossom/Buy"));
    game->Step();
    ASSERT_TRUE(Press("Canvas/SimulatedPurchase/Box/Confirm"));
    game->Step();
    game->Step();
    EXPECT_EQ(Saved(keys::SetBlossomWizardOwned), 1);
    EXPECT_FALSE(Shown(std::string(kShop) + "/Page0/SetBlossom"));  // the set grant keeps the shop open
    EXPECT_TRUE(Shown(std::string(kShop) + "/Page0/SetHarle"));
}

}  // namespace
}  // namespace zt
