#pragma once
// The centre of the game: currencies, experience and level, laps of the running machine and
// their payment, level-ups, the top bar and the room background.
#include <string>
#include <vector>

#include "core/AnalysticsControl.hpp"
#include "collection/EquipmentInformation.hpp"
#include "core/AutorunControl.hpp"
#include "core/ModeGame.hpp"
#include "core/RunningMachine.hpp"
#include "platform/engine/Component.hpp"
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
        b.Field("player", &GameMaster::player);
        b.Field("buffControl", &GameMaster::buffControl);
        b.Field("analystics", &GameMaster::analystics);
        b.Field("autorun", &GameMaster::autorun);
        b.Field("meterText", &GameMaster::meterText);
        b.Field("goldText", &GameMaster::goldText);
        b.Field("diamondText", &GameMaster::diamondText);
        b.Field("levelText", &GameMaster::levelText);
        b.Field("expFill", &GameMaster::expFill);
        b.Field("addGoldText", &GameMaster::addGoldText);
        b.Field("addExpText", &GameMaster::addExpText);
        b.Field("critText", &GameMaster::critText);
        b.Field("tapScreen", &GameMaster::tapScreen);
        b.Field("backgroundRoom", &GameMaster::backgroundRoom);
        b.Field("fps", &GameMaster::fps);
        b.Op("RewardAfterRun", &GameMaster::RewardAfterRun);
        b.Op("UpdateDataUI", &GameMaster::UpdateDataUI);
        b.Op("UpdateEverything", &GameMaster::UpdateEverything);
        b.Op("ChangeBackground", static_cast<void (GameMaster::*)(int)>(&GameMaster::ChangeBackground));
        b.Op("StopPlayerRunning", &GameMaster::StopPlayerRunning);
        b.Op("AutorunClick", &GameMaster::AutorunClick);
        b.Op("AutoRunTurnOn", &GameMaster::AutoRunTurnOn);
    }

private:
    PrefStore& Prefs() const;
    GameEvents& Events();
    const RunningMachineStat* CurrentLapRow() const;
    LapPaid RewardWithMultipliers(int _rewardGold, int _rewardExp);
    void PayLap();
    void PayReward(int gold, int expGain);
    void LevelUpStep();

    int pendingLapPayments_ = 0;
    GameEvents* events_ = nullptr;
};

}  // namespace zt
