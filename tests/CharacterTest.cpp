// The cats' worn items and looks: what a fresh save wears, one cat's choice leaving the
// other alone, stale positions, the merge order of the pieces, and the runner's bonuses.
#include "collection/Character.hpp"

#include "collection/ChangeSkin.hpp"
#include "collection/RivalSkin.hpp"
#include "collection/UIAnimationSkin.hpp"
#include "content/CatView.hpp"
#include "tests/support/RoomFixture.hpp"

namespace zt::test {
namespace {

// With the defaults an item gives no bonus, which is what the bare pieces at position 0 need. The
// value counts as a percentage: a Gold item of 10 lifts the runner's gold factor from 1.0 to 1.1.
EquipmentInformation Item(const char* name, EquipType type, BuffType buff = BuffType::None, float value = 0) {
    EquipmentInformation e;
    e.nameId = name;
    e.type = type;
    e.buff = buff;
    e.value = value;
    return e;
}

// Two cats with two items a slot; the pieces are the skeleton's built-in skins.
Catalogue SmallCatalogue(const std::string& cat, const std::string& coat, const std::string& hood) {
    Catalogue c;
    c.CharName = cat;
    // Each set runs parallel to its slot's item list: hoodSet[1] is the piece drawn when
    // all_Hood[1] is worn, so both need the same length and order. The two coats share one piece
    // and look alike.
    c.skinSet = {coat, coat};
    c.hoodSet = {"bare", hood};
    c.shirtSet = {"bare", "shirt/green"};
    c.maskSet = {"bare", "mask/hero"};
    auto& g = c.equipment;
    // The cat's name is part of each item's name because upgrade levels are saved by item name:
    // "Blossom hoodUpgradeLevel" leaves Harle's hood alone.
    g.all_Skin = {Item((cat + " coat").c_str(), EquipType::Skin), Item((cat + " coat 2").c_str(), EquipType::Skin)};
    g.all_Hood = {Item((cat + " bare head").c_str(), EquipType::Hood),
                  Item((cat + " hood").c_str(), EquipType::Hood, BuffType::Gold, 10)};
    g.all_Shirt = {Item((cat + " bare fur").c_str(), EquipType::Shirt),
                   Item((cat + " shirt").c_str(), EquipType::Shirt, BuffType::Speed, 10)};
    g.all_Mask = {Item((cat + " bare face").c_str(), EquipType::Mask),
                  Item((cat + " mask").c_str(), EquipType::Mask, BuffType::Gold, 10)};
    return c;
}

class CharacterTest : public RoomFixture {
protected:
    // The room is not built here, so that a test can put saved choices into the store before it
    // calls Build. Blossom at 0 and Harle at 1 match the values of CurrentCharacter.
    void SetUp() override {
        RoomFixture::SetUp();
        content.catalogues = {SmallCatalogue("Blossom", "skin/blossom", "hood/red"),
                              SmallCatalogue("Harle", "skin/harle", "hood/blue")};
    }
    void Build() {
        BuildRoom();
        Frames(1);
    }
    static const Skeleton& Look(Character* c) { return c->skeletonGraphic->skeleton; }
    static bool Custom(Character* c) { return c->myAnimator->GetBool("IsHaveCustom"); }
};

TEST_F(CharacterTest, AFreshSaveWearsSkinZeroAndNothingElse) {
    Build();
    for (Character* c : cats) {
        SCOPED_TRACE(c->CharName());
        const EquipmentGroup& g = c->myEquipment;
        // The current pointers point into the all_ lists of the same group, so the tests compare
        // addresses. An unsaved skin falls back to item 0, the other slots to null.
        EXPECT_EQ(g.current_Skin, &g.all_Skin[0]);
        EXPECT_EQ(g.curent_Hood, nullptr);
        EXPECT_EQ(g.current_Shirt, nullptr);
        EXPECT_EQ(g.current_Mask, nullptr);
        EXPECT_FALSE(Custom(c));
        for (const char* slot : {"hood", "shirt", "mask"}) EXPECT_EQ(Look(c).AttachmentAt(slot), "") << slot;
    }
    EXPECT_EQ(Look(cats[0]).AttachmentAt("body"), "body-orange");
    EXPECT_EQ(Look(cats[1]).AttachmentAt("body"), "body-grey");
    // Dressing the cats reads these eight keys and must not save a default, or a fresh save could
    // not be told from one where the player chose position 0.
    for (const char* cat : {"Blossom", "Harle"})
        for (const char* slot : {"Skin", "Hood", "Shirt", "Mask"})
            EXPECT_FALSE(store.Contains(std::string(slot) + "-SetCurrent" + cat)) << "reading wrote a choice";
}

TEST_F(CharacterTest, OnlyTheSecondCatAsCurrentCatWithAShirtPastZeroHasItsCustomLook) {
    struct Case {
        int cat, current, shirt;
        bool want;
    };
    for (Case c : {Case{1, 1, 1, true}, Case{1, 1, 0, false}, Case{0, 0, 1, false}, Case{1, 0, 1, false}}) {
        SCOPED_TRACE(testing::Message() << "cat " << c.cat << " current " << c.current << " shirt " << c.shirt);
        store.SetInt("CurrentCharacter", c.current);
        // The room is built in the first round, while gm is still null. Later rounds change
        // CurrentCharacter under the live cats, so ChangeEquipment has to look at the current
        // character anew.
        if (!gm) Build();
        cats[c.cat]->ChangeEquipment(EquipType::Shirt, c.shirt);
        EXPECT_EQ(Custom(cats[c.cat]), c.want);
        // Position -1 clears the custom look in each case, which also lets the next round start
        // from false.
        cats[c.cat]->ChangeEquipment(EquipType::Shirt, -1);
        EXPECT_FALSE(Custom(cats[c.cat]));
    }
}

TEST_F(CharacterTest, WearingAPieceOnOneCatLeavesTheOtherAsItWas) {
    Build();
    cats[0]->ChangeEquipment(EquipType::Hood, 1);
    // -9 is no position a choice could have, so a missing key cannot pass for one.
    EXPECT_EQ(store.GetInt("Hood-SetCurrentBlossom", -9), 1);
    EXPECT_FALSE(store.Contains("Hood-SetCurrentHarle"));
    EXPECT_EQ(Look(cats[0]).AttachmentAt("hood"), "hood-red");
    EXPECT_EQ(cats[0]->myEquipment.curent_Hood, &cats[0]->myEquipment.all_Hood[1]);
    EXPECT_EQ(Look(cats[1]).AttachmentAt("hood"), "");
    EXPECT_EQ(cats[1]->myEquipment.curent_Hood, nullptr);

    // Position 0, the bare piece, takes the hood off again.
    cats[0]->ChangeEquipment(EquipType::Hood, 0);
    EXPECT_EQ(Look(cats[0]).AttachmentAt("hood"), "");
    EXPECT_EQ(Look(cats[0]).AttachmentAt("body"), "body-orange");
}

TEST_F(CharacterTest, AStalePositionWearsTheSlotsDefaultAndLeavesTheSaveAsItIs) {
    // With two items a slot the valid positions are 0 and 1. 7 is far out, 2 is the first one past
    // the end, and the mask's 1 is valid and must survive its stale neighbours.
    store.SetInt("Skin-SetCurrentBlossom", 7);
    store.SetInt("Hood-SetCurrentBlossom", 2);
    store.SetInt("Mask-SetCurrentBlossom", 1);
    Build();
    const EquipmentGroup& g = cats[0]->myEquipment;
    EXPECT_EQ(g.current_Skin, &g.all_Skin[0]);
    EXPECT_EQ(g.curent_Hood, nullptr);
    EXPECT_EQ(g.current_Mask, &g.all_Mask[1]);
    EXPECT_EQ(Look(cats[0]).AttachmentAt("body"), "body-orange");
    EXPECT_EQ(Look(cats[0]).AttachmentAt("hood"), "");
    EXPECT_EQ(Look(cats[0]).AttachmentAt("mask"), "mask-hero");
    // The fallback is 0, so reading 7 and 2 shows that the keys still hold their old values.
    EXPECT_EQ(store.GetInt("Skin-SetCurrentBlossom", 0), 7);
    EXPECT_EQ(store.GetInt("Hood-SetCurrentBlossom", 0), 2);
    EXPECT_TRUE(Logged("Hood-SetCurrentBlossom holds 2, past the 2 skins of the slot; showing the default"));
}

TEST_F(CharacterTest, PiecesMergeSkinHoodShirtMaskAndTheLaterWinsPerSlot) {
    Build();
    Skeleton& sk = cats[0]->skeletonGraphic->skeleton;
    // This hood fills two slots, hood and mask, so what the mask slot shows tells which piece was
    // merged last.
    sk.AddSkin({"hood/with-visor", {{"hood", "hood-tall"}, {"mask", "mask-visor"}}});
    cats[0]->changeSkin->hoodSet[1] = "hood/with-visor";
    cats[0]->ChangeEquipment(EquipType::Hood, 1);
    EXPECT_EQ(sk.AttachmentAt("mask"), "mask-visor");
    cats[0]->ChangeEquipment(EquipType::Mask, 1);
    // The mask piece comes after the hood and takes over the mask slot; it does not fill the hood
    // slot, which keeps hood-tall.
    EXPECT_EQ(sk.AttachmentAt("mask"), "mask-hero");
    EXPECT_EQ(sk.AttachmentAt("hood"), "hood-tall");
    EXPECT_EQ(sk.SkinNames(), std::vector<std::string>{"character-combined"});
}

// A window's cat and the rival wear their four named pieces whatever the player wears.
template <typename Outfit>
void FixedOutfitCheck(Engine& engine, MemoryPrefStore& store) {
    SceneObject* o = nullptr;
    engine.Build([&] {
        o = engine.CreateRoot("Dressed");
        auto* skel = o->AddComponent<SkeletonAnimation>();
        CatView::AddDefaultSkins(skel->skeleton);
        // Keeping the object inactive lets the four names be filled in before the outfit is
        // applied; the empty hood slot checked below shows that nothing is worn yet.
        o->SetActive(false);
        auto* outfit = o->AddComponent<Outfit>();
        outfit->skeletonGraphic = skel;
        outfit->nameSkin = "skin/harle";
        outfit->nameHood = "hood/red";
        outfit->nameShirt = "shirt/stripes";
        outfit->nameMask = "mask/glasses";
    });
    // Harle's saved hood would show as hood/blue, so the hood-red below has to come from nameHood.
    store.SetInt("Hood-SetCurrentHarle", 1);
    const Skeleton& sk = o->GetComponent<SkeletonAnimation>()->skeleton;
    EXPECT_EQ(sk.AttachmentAt("hood"), "");
    for (int shown = 0; shown < 2; ++shown) {
        o->SetActive(true);
        EXPECT_EQ(sk.AttachmentAt("body"), "body-grey");
        EXPECT_EQ(sk.AttachmentAt("hood"), "hood-red");
        EXPECT_EQ(sk.AttachmentAt("shirt"), "shirt-stripes");
        EXPECT_EQ(sk.AttachmentAt("mask"), "mask-glasses");
        o->SetActive(false);
    }
}

TEST_F(CharacterTest, FixedOutfitsShowTheirFourPiecesEveryTime) {
    Build();
    FixedOutfitCheck<UIAnimationSkin>(engine, store);
    FixedOutfitCheck<RivalSkin>(engine, store);
}

TEST_F(CharacterTest, WornItemsOfTheCurrentCatMakeTheRunnersBonuses) {
    Build();
    player->UpdatePlayerInfor();
    EXPECT_FLOAT_EQ(player->buffGold, 1.0f);
    // Gold factors add up: two +10% items give 1.2.
    cats[0]->ChangeEquipment(EquipType::Hood, 1);
    cats[0]->ChangeEquipment(EquipType::Mask, 1);
    player->UpdatePlayerInfor();
    EXPECT_FLOAT_EQ(player->buffGold, 1.2f);
    // Each upgrade level adds the item's bonus to its value.
    cats[0]->myEquipment.all_Hood[1].upgradeBonusValue = 2.5f;
    // Two levels of 2.5 on top of 10 make the hood 15%; with the mask's 10% the factor is 1 + 0.15
    // + 0.10 = 1.25.
    store.SetInt("Blossom hoodUpgradeLevel", 2);
    player->UpdatePlayerInfor();
    EXPECT_FLOAT_EQ(player->buffGold, 1.25f);

    // Speed percentages compound: two +10% items give x1.21.
    Character* harle = cats[1];
    // The hood turns from Gold to Speed, so hood and shirt both speed Harle up: 5.0 x 1.1 x 1.1 =
    // 6.05.
    harle->myEquipment.all_Hood[1].buff = BuffType::Speed;
    harle->ChangeEquipment(EquipType::Hood, 1);
    harle->ChangeEquipment(EquipType::Shirt, 1);
    store.SetInt("CurrentCharacter", 1);
    // The runner takes up the new current cat first, then recomputes. Blossom still wears the gold
    // hood and mask, so a factor of 1.0 shows they no longer count.
    player->UpdateCharacterChange();
    player->UpdatePlayerInfor();
    EXPECT_FLOAT_EQ(player->buffGold, 1.0f) << "the other cat's items count";
    EXPECT_NEAR(player->maxSpeed, 5.0f * 1.21f, 1e-5);

    // Crit and cost reduction stay at 99 however much is worn.
    harle->myEquipment.all_Hood[1].buff = BuffType::Crit;
    harle->myEquipment.all_Hood[1].value = 150;
    harle->myEquipment.all_Shirt[1].buff = BuffType::Sale;
    harle->myEquipment.all_Shirt[1].value = 150;
    player->UpdatePlayerInfor();
    EXPECT_FLOAT_EQ(player->critRate, 99.0f);
    EXPECT_FLOAT_EQ(player->buffCost, 99.0f);
}

TEST_F(CharacterTest, AWornItemCountsFromTheRunnersFirstRecompute) {
    store.SetInt("Hood-SetCurrentBlossom", 1);
    Build();
    // No recompute is asked for here: building the room has already done one with the saved hood,
    // 1 + 0.10 = 1.1.
    EXPECT_FLOAT_EQ(player->buffGold, 1.1f);
    // A choice saved while the cat was not shown counts as soon as the runner shows it.
    store.SetInt("Hood-SetCurrentHarle", 1);
    store.SetInt("CurrentCharacter", 1);
    player->UpdateCharacterChange();
    player->UpdatePlayerInfor();
    EXPECT_FLOAT_EQ(player->buffGold, 1.1f);
}

}  // namespace
}  // namespace zt::test
