#pragma once
// Every saved key of the game, once: its stored text, its type and its read default. Keys
// formed at run time are functions. The texts are what saved files hold, misspellings and
// spaces included: never change one.
#include <string>
#include <string_view>

#include "collection/CollectionKeys.hpp"
#include "platform/prefs/SaveKey.hpp"

namespace zt::keys {

// Progress and currencies.
inline const SaveKey<int> GoldCoin{"GoldCoin", 0};
inline const SaveKey<int> Diamond{"Diamond", 0};
inline const SaveKey<int> Experience{"Experience", 0};
inline const SaveKey<int> Level{"Level", 0};  // from 0; shown as value + 1
inline const SaveKey<float> MeterRunCurrent{"MeterRunCurrent", 0.0f};
inline const SaveKey<std::string> DistanceRun{"DistanceRun", "0"};  // whole meters, decimal text

// Runner stats.
inline const SaveKey<float> Acceleration{"Acceleration", 2.5f};
inline const SaveKey<float> MaxSpeed{"MaxSpeed", 5.0f};
inline const SaveKey<float> CritRate{"CritRate", 1.0f};
inline const SaveKey<float> AccelerationBonus{"Acceleration Bonus", 0.0f};
inline const SaveKey<float> MaxSpeedBonus{"MaxSpeed Bonus", 0.0f};
inline const SaveKey<float> CritRateBonus{"CritRate Bonus", 0.0f};
inline const SaveKey<int> StatUpgradeCount{"StatUpgradeCount", 0};

// Characters and equipment (the current cat, the items' and the worn slots' keys are in
// collection/CollectionKeys.hpp).
inline const SaveKey<int> BlossomCharacterUnlock{"Blossom Character Unlock", 0};
inline const SaveKey<int> HarleCharacterUnlock{"Harle Character Unlock", 0};
inline const SaveKey<int> SecondCharacterUnlock{"Second Character Unlock", 0};
inline const SaveKey<int> CollectionUpgradeCount{"CollectionUpgradeCount", 0};

// Backgrounds.
inline const SaveKey<int> LastBackground{"LastBackground", 0};
inline SaveKey<int> BackgroundOwned(std::string_view entryName) { return {"Background_" + std::string(entryName), 0}; }

// Challenges.
inline const SaveKey<int> PveTimeStage{"PVE Time Stage", 0};
inline const SaveKey<int> PveRivalStage{"PVE Rival Stage", 0};  // also the lap table's row
inline const SaveKey<int> PveDurableStage{"PVE Durable Stage", 0};
inline const SaveKey<int> PveHurdleStage{"PVE Hurdle Stage", 0};
inline const SaveKey<int> PveStage{"PVE Stage", 0};
inline const SaveKey<int> PveTutorialDone{"PVE Tutorial Done", 0};
inline const SaveKey<int> LostCount{"LostCount", 0};
inline SaveKey<int> FirstOpenTabPve(int kindIndex) { return {"FirstOpenTabPVE_" + std::to_string(kindIndex), 0}; }
inline SaveKey<int> LoseSaleCheck(std::string_view kindName, int stageIndex) {
    return {"LoseSaleCheck" + std::string(kindName) + std::to_string(stageIndex), 0};
}
// A first-clear gift won and not paid yet, kept across a restart: the race kind + 1 (0 for
// none) and the stage.
inline const SaveKey<int> PveGiftPending{"PVE Gift Pending", 0};
inline const SaveKey<int> PveGiftStage{"PVE Gift Stage", 0};

// Boosts, ads and offers.
inline const SaveKey<int> X2Boost{"X2_Boost", 0};
inline const SaveKey<int> X3Boost{"X3_Boost", 0};
inline const SaveKey<int> X4Boost{"X4_Boost", 0};
inline const SaveKey<float> GoldBuffX2AdsTime{"GoldBuffX2AdsTime", 0.0f};
inline const SaveKey<float> ExpBuffX2AdsTime{"ExpBuffX2AdsTime", 0.0f};
inline const SaveKey<float> AutorunAdsTime{"AutorunAdsTime", 0.0f};
inline const SaveKey<float> X4AllTime{"X4AllTime", 0.0f};
inline const SaveKey<float> X3AllTime{"X3AllTime", 0.0f};
inline const SaveKey<int> AutorunUnlocked{"AutorunUnlocked", 0};
inline const SaveKey<int> RemoveAds{"RemoveAds", 0};
inline const SaveKey<int> AdsWatchedCount{"AdsWatchedCount", 0};
// One key, two readers with their own defaults: the main-screen countdown and the
// timer-reward window.
inline const SaveKey<float> RewardTimer{"RewardTimer", 60.0f};
inline const SaveKey<float> RewardTimerInWindow{"RewardTimer", 15.0f};
inline const SaveKey<int> RewardTimerProgressStep{"RewardTimerProgressStep", 0};
inline const SaveKey<int> StarterPack{"Starter_Pack", 0};
inline const SaveKey<int> DiamondPack{"Diamond_Pack", 0};
inline const SaveKey<int> SilverBoost{"SilverBoost", 0};
inline const SaveKey<int> GoldBoost{"GoldBoost", 0};
inline const SaveKey<std::string> LastTimeReceiveQuickSale{"LastTimeReceiveQuickSale", "0"};
inline SaveKey<int> SaleShowedToday(int saleIndex) { return {"SaleShowedToday_Sale " + std::to_string(saleIndex), 0}; }
inline const SaveKey<std::string> IabtcfAddtlConsent{"IABTCF_AddtlConsent", ""};

// Retention.
inline const SaveKey<int> LevelAchievement{"LevelAchievement", 1};
inline const SaveKey<int> DistanceAchievement{"DistanceAchievement", 9};
inline const SaveKey<int> PveAchievement{"PVEAchievement", 1};
inline const SaveKey<int> CollectionUpgradeAchievement{"CollectionUpgradeAchievement", 1};
inline const SaveKey<int> StatUpgradeAchievement{"StatUpgradeAchievement", 1};
inline const SaveKey<int> TimePlayAchievement{"TimePlayAchievement", 1};
inline const SaveKey<int> AdsWatchedAchievement{"AdsWatchedAchievement", 1};
inline const SaveKey<int> PlayTimeCount{"PlayTimeCount", 0};
inline const SaveKey<int> ReceivedDayWeekly{"ReceivedDayWeekly", 0};
inline const SaveKey<std::string> LastTimeReceiveWeekly{"LastTimeReceiveWeekly", "0"};
inline const SaveKey<int> FirstNoticeSend{"FirstNoticeSend", 0};
inline const SaveKey<int> VoteRateUsDone{"VoteRateUsDone", 0};
inline SaveKey<int> ButtonUnlockNotice(std::string_view buttonName) {
    return {"ButtonUnlockNotice" + std::string(buttonName), 0};
}

// Remote configuration and tutorial: the last fetched parameters.
inline const SaveKey<int> AdsInterDelay{"Ads_Inter_Delay", 30};
inline const SaveKey<int> TutorialToggle{"Tutorial_Toggle", 1};
inline const SaveKey<int> FirstCharacter{"First_Character", 0};
inline const SaveKey<int> DefaultBackground{"Default_Background", 0};
inline const SaveKey<int> DailyType{"DailyType", 0};
inline const SaveKey<int> UnlockFeatureFlow{"UnlockFeatureFlow", 0};
inline const SaveKey<int> PveUiType{"PVE_UI_Type", 0};
inline const SaveKey<int> FirstDecideCharacterFromRemote{"FirstDecideCharacterFromRemote", 0};
inline const SaveKey<int> FirstDecideBackgroundFromRemote{"FirstDecideBackgroundFromRemote", 0};
inline const SaveKey<int> TutorialAtStart{"TutorialAtStart", 0};  // above 4: done

// Settings and device.
inline const SaveKey<int> SoundSetting{"SoundSetting", 1};
inline const SaveKey<int> MusicSetting{"MusicSetting", 1};
inline const SaveKey<int> Language{"Language", 0};  // 0 English, 1 Vietnamese
inline const SaveKey<int> LastResolution{"LastResolution", 0};  // written only

// The shop's equipment sets: 1 once the set is owned (hides its offer).
inline const SaveKey<int> SetBlossomWizardOwned{"Set Blossom Wizard Owned", 0};
inline const SaveKey<int> SetHarleMoonlightOwned{"Set Harle Moonlight Owned", 0};

}  // namespace zt::keys
