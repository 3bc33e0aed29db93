/*
 * Holds the typed keys to the exact texts and defaults that existing saves rely on. The first two
 * tests compare constants and generated key families with literal names, so a changed spelling
 * fails here before it reaches a player. The last two send values through a store, writing by key
 * and reading by literal name or the other way round, in memory and in a real SQLite file. Each
 * side therefore checks the other, and neither can drift alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SaveKeys.hpp"
#include "platform/prefs/MemoryPrefStore.hpp"
#include "platform/prefs/SqlitePrefStore.hpp"
#include "tests/support/DriverFixture.hpp"

namespace zt::test {
namespace {

// Saved files hold these texts: a renamed key silently loses the player's progress.
TEST(SaveKeysTest, StoredNamesAndDefaultsAreExactlyTheSavedOnes) {
    struct IntCase {
        const SaveKey<int>& key;
        const char* name;
        int fallback;
    };
    // Spaces, underscores and run-together words are mixed in these names and have to stay so.
    // Most defaults are 0; the others matter as much as the names, since a save without
    // DistanceAchievement must read as 9.
    for (const IntCase& c : std::vector<IntCase>{
             {keys::GoldCoin, "GoldCoin", 0},
             {keys::Diamond, "Diamond", 0},
             {keys::Experience, "Experience", 0},
             {keys::Level, "Level", 0},
             {keys::CurrentCharacter, "CurrentCharacter", 0},
             {keys::BlossomCharacterUnlock, "Blossom Character Unlock", 0},
             {keys::HarleCharacterUnlock, "Harle Character Unlock", 0},
             {keys::SecondCharacterUnlock, "Second Character Unlock", 0},
             {keys::PveRivalStage, "PVE Rival Stage", 0},
             {keys::PveTutorialDone, "PVE Tutorial Done", 0},
             {keys::X2Boost, "X2_Boost", 0},
             {keys::StarterPack, "Starter_Pack", 0},
             {keys::PveAchievement, "PVEAchievement", 1},
             {keys::DistanceAchievement, "DistanceAchievement", 9},
             {keys::VoteRateUsDone, "VoteRateUsDone", 0},
             {keys::AdsInterDelay, "Ads_Inter_Delay", 30},
             {keys::TutorialToggle, "Tutorial_Toggle", 1},
             {keys::PveUiType, "PVE_UI_Type", 0},
             {keys::TutorialAtStart, "TutorialAtStart", 0},
             {keys::SoundSetting, "SoundSetting", 1},
             {keys::MusicSetting, "MusicSetting", 1},
         }) {
        EXPECT_EQ(c.key.name, c.name);
        EXPECT_EQ(c.key.fallback, c.fallback) << c.name;
    }
    struct FloatCase {
        const SaveKey<float>& key;
        const char* name;
        float fallback;
    };
    // RewardTimer and RewardTimerInWindow share one stored name. A saved value is the same for
    // both, but when nothing is saved the first reads 60 and the second 15.
    for (const FloatCase& c : std::vector<FloatCase>{
             {keys::MeterRunCurrent, "MeterRunCurrent", 0.0f},
             {keys::Acceleration, "Acceleration", 2.5f},
             {keys::MaxSpeed, "MaxSpeed", 5.0f},
             {keys::CritRate, "CritRate", 1.0f},
             {keys::AccelerationBonus, "Acceleration Bonus", 0.0f},
             {keys::RewardTimer, "RewardTimer", 60.0f},
             {keys::RewardTimerInWindow, "RewardTimer", 15.0f},
         }) {
        EXPECT_EQ(c.key.name, c.name);
        EXPECT_EQ(c.key.fallback, c.fallback) << c.name;
    }
    // These keys hold text, so the default is the string "0" and not a number.
    EXPECT_EQ(keys::DistanceRun.name, "DistanceRun");
    EXPECT_EQ(keys::DistanceRun.fallback, "0");
    EXPECT_EQ(keys::LastTimeReceiveWeekly.fallback, "0");
}

TEST(SaveKeysTest, KeyFamiliesConcatenateWithoutSeparators) {
    struct Case {
        // Held by value, unlike the references in the test above: these keys come from function
        // calls, and a returned temporary would be gone by the time the loop reads it.
        SaveKey<int> key;
        const char* name;
        int fallback;
    };
    // The default of SlotSetCurrent depends on the slot: Skin gives 0, while Hood and Mask give
    // -1. Any underscore, hyphen or space in a result belongs to the family's own text, as in
    // "Background_" followed by "Background 1".
    for (const Case& c : std::vector<Case>{
             {keys::ItemUnlocked("Choco"), "ChocoUnlocked", 0},
             {keys::ItemAdsUnlock("Choco"), "ChocoAdsUnlock", 0},
             {keys::ItemUpgradeLevel("Choco"), "ChocoUpgradeLevel", 0},
             {keys::SlotSetCurrent("Skin", "Harle"), "Skin-SetCurrentHarle", 0},
             {keys::SlotSetCurrent("Hood", "Harle"), "Hood-SetCurrentHarle", -1},
             {keys::SlotSetCurrent("Mask", "Blossom"), "Mask-SetCurrentBlossom", -1},
             {keys::BackgroundOwned("Background 1"), "Background_Background 1", 0},
             {keys::ButtonUnlockNotice("UpgradeButton"), "ButtonUnlockNoticeUpgradeButton", 0},
             {keys::FirstOpenTabPve(2), "FirstOpenTabPVE_2", 0},
             {keys::SaleShowedToday(3), "SaleShowedToday_Sale 3", 0},
             {keys::LoseSaleCheck("RivalRun", 4), "LoseSaleCheckRivalRun4", 0},
         }) {
        EXPECT_EQ(c.key.name, c.name);
        EXPECT_EQ(c.key.fallback, c.fallback) << c.name;
    }
}

TEST(SaveKeysTest, TypedReadsUseTheKeysDefaultAndWriteNothing) {
    MemoryPrefStore store;
    // Both names are one object: p is asked through typed keys and store through literal names.
    PrefStore& p = store;
    EXPECT_EQ(p.Get(keys::Acceleration), 2.5f);
    EXPECT_EQ(p.Get(keys::DistanceAchievement), 9);
    EXPECT_EQ(p.Get(keys::DistanceRun), "0");
    EXPECT_EQ(p.Get(keys::SlotSetCurrent("Shirt", "Harle")), -1);
    // Nothing was written by those reads: another default comes back.
    EXPECT_EQ(store.GetFloat("Acceleration", -1.0f), -1.0f);
    EXPECT_EQ(store.GetInt("DistanceAchievement", -1), -1);

    // The literal reads below pass defaults that differ from these values, so a key written under
    // another name cannot pass.
    p.Set(keys::GoldCoin, 120);
    p.Set(keys::MaxSpeed, 5.2f);
    p.Set(keys::DistanceRun, "1000");
    EXPECT_EQ(store.GetInt("GoldCoin", 0), 120);
    EXPECT_EQ(store.GetFloat("MaxSpeed", 0), 5.2f);
    EXPECT_EQ(store.GetString("DistanceRun", ""), "1000");
}

TEST(SaveKeysTest, AFileWrittenUnderTheLiteralNamesReadsBackThroughTheKeys) {
    TempFolder folder("zt-keys");
    ASSERT_FALSE(folder.Path().empty());
    const std::string path = folder.Path() + "/save.db";
    std::string error;
    {
        // The names are spelled out here instead of taken from the keys, as in a file already on a
        // player's disk. Each value differs from its key's default of 0, so a failed lookup shows.
        // The store is closed before the next Open, because a save still held is refused as in
        // use.
        auto old = SqlitePrefStore::Open(path, &error);
        ASSERT_TRUE(old) << error;
        old->SetInt("GoldCoin", 4321);
        old->SetInt("PVE Rival Stage", 2);
        old->SetFloat("Acceleration Bonus", 3.0f);
        old->SetInt("ButtonUnlockNoticeShopButton", 1);
        old->Close();
    }
    auto store = SqlitePrefStore::Open(path, &error);
    ASSERT_TRUE(store) << error;
    PrefStore& p = *store;
    EXPECT_EQ(p.Get(keys::GoldCoin), 4321);
    EXPECT_EQ(p.Get(keys::PveRivalStage), 2);
    EXPECT_EQ(p.Get(keys::AccelerationBonus), 3.0f);
    EXPECT_EQ(p.Get(keys::ButtonUnlockNotice("ShopButton")), 1);
    store->Close();
}

}  // namespace
}  // namespace zt::test
