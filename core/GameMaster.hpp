#pragma once
// The centre of the game: currencies, experience and level, laps of the running machine and
// their payment, level-ups, the top bar and the room background.
#include <optional>
#include <string>
#include <vector>

#include "core/AnalysticsControl.hpp"
#include "collection/EquipmentInformation.hpp"
#include "core/AdMediation.hpp"
#include "core/AutorunControl.hpp"
#include "core/ChallengeRace.hpp"
#include "core/CollectionScreen.hpp"
#include "core/ModeGame.hpp"
#include "core/RewardedAds.hpp"
#include "core/WindowSwitch.hpp"
#include "core/RunningMachine.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/Template.hpp"
#include "platform/engine/Text.hpp"

namespace zt {

class PlayerController;
class BuffControl;
class PrefStore;

struct GameEvents;
struct LapPaid;

class GameMaster : public Component {
    ZT_COMPONENT(GameMaster)
    ZT_SCENE_WIDE(GameMaster)
public:
    static GameMaster* myInstance(Engine& engine);

    // State, cached from the store.
    float meterRunCurrent = 0;
    int32_t goldCoin = 0;
    int32_t diamond = 0;
    int32_t exp = 0;
    int32_t level = 0;

    // Scene references.
    const RunningMachine* currentRunnningMachine = nullptr;
    Ref<PlayerController> player;
    Ref<BuffControl> buffControl;
    Ref<AnalysticsControl> analystics;
    Ref<AutorunControl> autorun;  // autorun's switch, tapping sequence and button
    EquipmentGroup equipment;
    Ref<CollectionScreen> collection;  // the collection window last started, while it is open
    Ref<RewardedAds> ads;              // the rewarded-ad flow; unset until the ads feature is built
    Ref<ChallengeRace> timerRunSceneControl;  // takes the meters while a race runs
    Ref<WindowSwitch> windowSetButton;  // the window bar; a shop grant closes the open window
    Ref<AdMediation> maxAds;           // the ad network: rewarded videos, interstitials, banner, consent
    Ref<Text> meterText;
    Ref<Text> goldText, diamondText, levelText;
    Ref<Image> expFill;
    Ref<Text> addGoldText, addExpText;
    Ref<SceneObject> critText;
    Ref<SceneObject> tapScreen;
    ModeGame modeGame = ModeGame::RunningMachine;  // set through SetModeGame, which tells the features
    std::vector<std::string> backgroundSet;  // background picture names by index
    Ref<Image> backgroundRoom;
    Ref<Text> fps;
    Template cat2Unlock;

    void Start() override;

    void SetModeGame(ModeGame mode);
    void RunningCount(float value);
    void RuningCountOfMachineRunMode(float value);
    void RewardAfterRun();
    Routine RewardAfterRunCorountine();
    void Reward(int _rewardGold, int _rewardExp);
    void RewardFixed(int _rewardGold, int _rewardExp);
    // The gold Reward(gold, ...) pays once the gold multiplier and the runner's bonus apply.
    int MultipliedGold(int _rewardGold) const;
    void Reward(int _rewardDiamond);
    void AddPrefAValue(const std::string& pref, int value);
    static int ExpNeedToLevelUp(int level);
    void LevelUp();
    void UpdateDataUI();
    void UpdateEverything();
    void GetLastBackground();
    void ChangeBackground(int index);
    float ReturnEquipmentValueStatus(const EquipmentInformation& myEquipment);
    std::string GetEquipmentDescript(const EquipmentInformation& equip);
    bool CheckSpecialUnlockEquipment(const std::string& des);
    void StopPlayerRunning();
    // The render resolution `a` pixels wide with the screen's aspect; "LastResolution" := a.
    void ResolutionSetting(int a);
    // The fps label: 1 / the unscaled frame time, truncated.
    void CheckFps();
    static constexpr int kResolutionWidth = 720;
    static constexpr float kFpsEvery = 0.5f;
    void AutorunClick();
    void AutoRunTurnOn(bool isTurnOn);

    std::string FromNumberToMore(long long number) const;
    std::string FromMeterToMore(long long meter) const;
    std::string SecondToTime(int seconds) const;
    std::string GetTerm(const std::string& termName) const;

    // Laps whose payment is still waiting out its second. A normal quit pays them, since
    // their meters were already taken from the lap in progress.
    int PendingLapPayments() const { return pendingLapPayments_; }
    void PayPendingLaps();

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, cat2Unlock);
        ZT_FIELD(b, player);
        ZT_FIELD(b, buffControl);
        ZT_FIELD(b, analystics);
        ZT_FIELD(b, autorun);
        ZT_FIELD_OPTIONAL(b, collection);
        ZT_FIELD_OPTIONAL(b, timerRunSceneControl);
        ZT_FIELD_OPTIONAL(b, ads);
        ZT_FIELD_OPTIONAL(b, maxAds);
        ZT_FIELD(b, meterText);
        ZT_FIELD(b, goldText);
        ZT_FIELD(b, diamondText);
        ZT_FIELD(b, levelText);
        ZT_FIELD(b, expFill);
        ZT_FIELD(b, addGoldText);
        ZT_FIELD(b, addExpText);
        ZT_FIELD(b, critText);
        ZT_FIELD(b, tapScreen);
        ZT_FIELD(b, backgroundRoom);
        ZT_FIELD_OPTIONAL(b, windowSetButton);  // set once the window bar is built
        ZT_FIELD_OPTIONAL(b, fps);  // a developer readout, not in the player's scene
        ZT_FIELD(b, modeGame);
        ZT_FIELD(b, meterRunCurrent);
        ZT_FIELD(b, goldCoin);
        ZT_FIELD(b, diamond);
        ZT_FIELD(b, exp);
        ZT_FIELD(b, level);
        ZT_OP(b, RewardAfterRun);
        ZT_OP(b, UpdateDataUI);
        ZT_OP(b, UpdateEverything);
        ZT_OP_AS(b, ChangeBackground, void(int));
        ZT_OP(b, StopPlayerRunning);
        ZT_OP(b, AutorunClick);
        ZT_OP(b, AutoRunTurnOn);
    }

private:
    PrefStore& Prefs() const;
    GameEvents& Events();
    const RunningMachineStat* CurrentLapRow() const;
    LapPaid RewardWithMultipliers(int _rewardGold, int _rewardExp);
    void PayLap();
    void PayReward(int gold, int expGain);
    void LevelUpStep();

    void ShowLap(Text& label, float meterMax);

    int pendingLapPayments_ = 0;
    GameEvents* events_ = nullptr;
    mutable PrefStore* prefs_ = nullptr;
    // What the lap label shows, so an unchanged frame formats nothing.
    float shownMeter_ = 0;
    std::optional<long long> shownTenths_;  // unset while the meters have no tenths (not finite, too far)
    int shownMax_ = -1;
    std::string lapSuffix_;  // " m / <shownMax_> m"
    const Text* shownOn_ = nullptr;
};

}  // namespace zt
