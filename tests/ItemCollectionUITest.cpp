/*
 * Plays single cards of the collection window through their unlock and upgrade buttons. Each test
 * starts a game with chosen stored values, narrows the catalogue to a few made-up shirts, opens
 * the window and looks the card up by name; the catalogue has to be set before the window opens.
 * Results are then compared on the card, in the store, where keys are the item's name plus a
 * suffix such as "Unlocked", and in the logged events. Ads come from a fake that only notes the
 * request, so the test itself decides when a payout arrives.
 */
#include "core/RewardedAds.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/Image.hpp"
#include "tests/support/CollectionFixture.hpp"

namespace zt::test {
namespace {

// The rewarded-ad flow as the ads feature will run it: asked for an ad, it pays out later.
class FakeRewardedAds : public RewardedAds {
    ZT_COMPONENT(FakeRewardedAds)
public:
    std::vector<int> asked;
    void CallShowRewardAds(int index) override { asked.push_back(index); }
    // Pays whichever receiver is registered in itemCollectionReceiving and does nothing when there
    // is none. The fake leaves the registration in place, so one press can be followed by several
    // payouts.
    void PayOut() {
        if (RewardedAdReceiver* r = itemCollectionReceiving.Get()) r->AddWatchsAdsValue();
    }
};

using K = ItemCollectionUI;

// Owned and Locked each test all three signs of a card. A card that changed only some of them is
// neither, so a half-finished update fails whichever check is made.
class ItemCardTest : public CollectionFixture {
protected:
    ItemCollectionUI* Shirt(const std::string& name) { return Card(window->shirtContent, name); }
    // False when the button does not take the press, as with one that is not interactable.
    bool Press(const Ref<Button>& b) { return engine().Press(*b.Get()); }
    bool Owned(const ItemCollectionUI& c) { return Shown(c.ownSet) && !Shown(c.lockSet) && !Shown(c.lockIcon); }
    bool Locked(const ItemCollectionUI& c) { return !Shown(c.ownSet) && Shown(c.lockSet) && Shown(c.lockIcon); }
    Color Face(const Ref<Button>& b) { return b->gameObject().GetComponent<Image>()->color; }
};

TEST_F(ItemCardTest, AnAdsItemCountsEachPaidAdAndTurnsOwnedOnTheThird) {
    Start();
    ShirtsOnly({Item("Ad scarf", EquipType::Shirt, 1, BuffType::Gold, 10, UnlockType::Ads, 3)});
    Open(2);
    ItemCollectionUI* card = Shirt("Ad scarf");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(Locked(*card));
    EXPECT_EQ(UnlockText(*card, K::kAmountChild), "0 /3");
    EXPECT_TRUE(UnlockChildShown(*card, K::kAdChild));
    for (int hidden : {K::kGoldChild, K::kDiamondChild, K::kConditionChild})
        EXPECT_FALSE(UnlockChildShown(*card, hidden)) << hidden;

    // No ads feature yet: the press is taken and nothing is counted.
    ASSERT_TRUE(Press(card->unlockButton));
    EXPECT_EQ(store().GetInt("Ad scarfAdsUnlock", 0), 0);

    // The card was built before this component existed, so the press below also shows that the
    // card looks for the ads when pressed, not when it is made.
    auto* ads = engine().CreateRoot("Ads")->AddComponent<FakeRewardedAds>();
    gm().ads = ads;
    ASSERT_TRUE(Press(card->unlockButton));
    EXPECT_EQ(ads->asked, std::vector<int>{6});
    EXPECT_EQ(ads->itemCollectionReceiving.Get(), card);
    EXPECT_EQ(UnlockText(*card, K::kAmountChild), "0 /3") << "nothing counts before the ad pays out";
    // Two payouts move the count to 1 and 2 and leave the card locked; the third, further down,
    // reaches the 3 the item asks for.
    for (const char* shown : {"1 /3", "2 /3"}) {
        ads->PayOut();
        EXPECT_EQ(UnlockText(*card, K::kAmountChild), shown);
        EXPECT_TRUE(Locked(*card));
    }
    // Reads off the earlier events, so that the exact list compared below holds only what the last
    // payout logs.
    Events();
    ads->PayOut();
    EXPECT_TRUE(Owned(*card));
    EXPECT_EQ(store().GetInt("Ad scarfUnlocked", 0), 1);
    EXPECT_EQ(store().GetInt("Ad scarfAdsUnlock", 0), 3) << "the count stays stored";
    EXPECT_EQ(Events(), std::vector<std::string>{"Unlock_Collection_Ad scarf"});

    // A reopened window shows it owned from the store.
    Open(2);
    EXPECT_TRUE(Owned(*Shirt("Ad scarf")));
}

TEST_F(ItemCardTest, ALevelConditionShowsProgressAndIsClaimableOnceReached) {
    // The condition watches the stored value named by prefUnlock and needs 5 of it.
    EquipmentInformation cond = Item("Star tee", EquipType::Shirt, 2, BuffType::Speed, 5, UnlockType::Condition, 5);
    cond.prefUnlock = "Level";
    cond.descriptCondition = "Reach level 5";  // no such term: the text itself is shown
    Start({{"Level", 3}});
    ShirtsOnly({cond});
    Open(2);
    ItemCollectionUI* card = Shirt("Star tee");
    ASSERT_NE(card, nullptr);
    // The stored level counts from 0 and the card shows it from 1, so a stored 3 reads as 4/5 and
    // the condition is met at a stored 4.
    EXPECT_EQ(UnlockText(*card, K::kConditionChild), "Reach level 5 \n4/5");
    EXPECT_FALSE(card->unlockButton->interactable);
    for (int hidden : {K::kAmountChild, K::kGoldChild, K::kDiamondChild, K::kAdChild})
        EXPECT_FALSE(UnlockChildShown(*card, hidden)) << hidden;
    EXPECT_FALSE(Press(card->unlockButton));

    // The store changes behind the card's back, so the window is opened again and the card looked
    // up afresh before anything is read.
    store().SetInt("Level", 4);
    for (const auto& [lang, word] : {std::pair{"en", "Unlock"}, std::pair{"vi", "Mở khóa"}}) {
        ASSERT_TRUE(game->localization().SetLanguage(lang));
        Open(2);
        card = Shirt("Star tee");
        EXPECT_TRUE(card->unlockButton->interactable) << lang;
        EXPECT_EQ(Face(card->unlockButton), hub().buttonGreen) << lang;
        // Once the condition is met, the claim word in the current language takes the place of the
        // progress text.
        EXPECT_EQ(UnlockText(*card, K::kConditionChild), word);
    }
    ASSERT_TRUE(Press(card->unlockButton));
    EXPECT_TRUE(Owned(*card));
    EXPECT_EQ(store().GetInt("Star teeUnlocked", 0), 1);
}

TEST_F(ItemCardTest, ASpecialConditionIsMetOnlyByTheThousandMetreRun) {
    struct Case {
        const char* condition;
        const char* distance;
        bool claimable;
        const char* shown;
    };
    // The distance is stored as text. 999 falls one short of the bound and 1000 meets it exactly,
    // while 100000 shows that a large distance does not satisfy a condition with another name.
    const Case cases[] = {
        {"Run 1000m", "999", false, "Run 1000 m in all"},  // the condition's term, without progress
        {"Run 1000m", "1000", true, "Unlock"},
        {"Run 5000m", "100000", false, "Run 5000m"},  // no other special condition exists
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.condition) + " at " + c.distance);
        // The old game goes first, so no case sees the item already unlocked by the one before.
        game.reset();
        Start();
        store().SetString("DistanceRun", c.distance);
        EquipmentInformation e = Item("Runner band", EquipType::Shirt, 3, BuffType::Accer, 5, UnlockType::Condition, 0);
        e.prefUnlock = "Special";
        e.descriptCondition = c.condition;
        ShirtsOnly({e});
        Open(2);
        ItemCollectionUI* card = Shirt("Runner band");
        EXPECT_EQ(card->unlockButton->interactable, c.claimable);
        EXPECT_EQ(UnlockText(*card, K::kConditionChild), c.shown);
    }
}

TEST_F(ItemCardTest, APriceIsTestedOnTheClickAndPaidTruncated) {
    struct Case {
        UnlockType kind;
        float price;
        int held;
        bool takes;
        int left;
    };
    // The test uses the full price and the payment its whole part: 12 coins do not cover 12.5, but
    // 13 do and pay 12, leaving 1. For diamonds, 29 fall short of 30, and exactly 30 are enough
    // and leave 0.
    const Case cases[] = {
        {UnlockType::GoldCoin, 12.5f, 12, false, 12},
        {UnlockType::GoldCoin, 12.5f, 13, true, 1},
        {UnlockType::Diamond, 30, 29, false, 29},
        {UnlockType::Diamond, 30, 30, true, 0},
    };
    for (const Case& c : cases) {
        const bool gold = c.kind == UnlockType::GoldCoin;
        const std::string purse = gold ? "GoldCoin" : "Diamond";
        SCOPED_TRACE(purse + " " + std::to_string(c.held));
        game.reset();
        Start({{purse, c.held}});
        ShirtsOnly({Item("Polo", EquipType::Shirt, 1, BuffType::Gold, 10, c.kind, c.price)});
        Open(2);
        ItemCollectionUI* card = Shirt("Polo");
        EXPECT_EQ(UnlockText(*card, K::kAmountChild), gold ? "12.5" : "30");
        EXPECT_EQ(UnlockChildShown(*card, K::kGoldChild), gold);
        EXPECT_EQ(UnlockChildShown(*card, K::kDiamondChild), !gold);
        EXPECT_FALSE(UnlockChildShown(*card, K::kAdChild));
        EXPECT_FALSE(UnlockChildShown(*card, K::kConditionChild));
        Events();
        // The press is taken even when the purse is too small, because the price is checked inside
        // the click; the warning counted below is the only answer the player then gets.
        ASSERT_TRUE(Press(card->unlockButton));
        EXPECT_EQ(store().GetInt(purse, -1), c.left);
        EXPECT_EQ(store().GetInt("PoloUnlocked", 0), c.takes ? 1 : 0);
        EXPECT_TRUE(c.takes ? Owned(*card) : Locked(*card));
        const Template& warning = gold ? hub().notEnoughWarningGoldCoin : hub().notEnoughWarningDiamond;
        EXPECT_EQ(Live(warning), c.takes ? 0 : 1);
        EXPECT_EQ(Events(), c.takes ? std::vector<std::string>{"Unlock_Collection_Polo"} : std::vector<std::string>{});
        // The game manager keeps its own copy of the purse, which must match the store after a
        // purchase and after a refusal.
        EXPECT_EQ(gold ? gm().goldCoin : gm().diamond, c.left) << "the top bar follows";
    }
}

TEST_F(ItemCardTest, UpgradingWithExactlyItsCostLeavesNothingAndRaisesTheBonus) {
    // The purse holds exactly the first upgrade's cost of 20, so the comparison must accept
    // equality. Both shirts start out owned because upgrades belong to owned cards.
    Start({{"Diamond", 20}, {"PoloUnlocked", 1}, {"PlainUnlocked", 1}});
    ShirtsOnly({Item("Polo", EquipType::Shirt, 1, BuffType::Gold, 10), Item("Plain", EquipType::Shirt, 1, BuffType::None, 0)});
    Open(2);
    ItemCollectionUI* card = Shirt("Polo");
    EXPECT_TRUE(Owned(*card));
    EXPECT_EQ(card->descript->text, "Gold\n +10%");
    EXPECT_EQ(card->upgradeCost->text, "20");
    EXPECT_EQ(card->upgradeValue->text, "+2.5%");
    EXPECT_EQ(Face(card->upgradeButton), hub().buttonSqrYellow);
    Events();

    ASSERT_TRUE(Press(card->upgradeButton));
    EXPECT_EQ(store().GetInt("Diamond", -1), 0);
    EXPECT_EQ(store().GetInt("PoloUpgradeLevel", 0), 1);
    // Besides the item's own level there is one count under a key without an item name; both rise
    // by 1 on a paid upgrade.
    EXPECT_EQ(store().GetInt("CollectionUpgradeCount", 0), 1);
    EXPECT_EQ(card->descript->text, "Gold\n +12.5%");
    EXPECT_EQ(Face(card->upgradeButton), hub().buttonGray) << "0 diamonds no longer pay for the next level";
    EXPECT_EQ(Events(), std::vector<std::string>{"Upgrade_Collection_Polo"});

    // Gray is only a colour: the button still takes the press, answers with the warning, and must
    // leave the purse, level and count alone.
    ASSERT_TRUE(Press(card->upgradeButton));
    EXPECT_EQ(Live(hub().notEnoughWarningDiamond), 1);
    EXPECT_EQ(store().GetInt("Diamond", -1), 0);
    EXPECT_EQ(store().GetInt("PoloUpgradeLevel", 0), 1);
    EXPECT_EQ(store().GetInt("CollectionUpgradeCount", 0), 1);

    // An item with no bonus has no upgrade and no description.
    ItemCollectionUI* plain = Shirt("Plain");
    EXPECT_FALSE(plain->upgradeButton->gameObject().ActiveSelf());
    EXPECT_EQ(plain->descript->text, "");
}

}  // namespace
}  // namespace zt::test
