#pragma once
// The challenge race: sets the track up for the chosen stage, waits for the start press,
// runs the clock of the race kind on the runner's meters (and the rival's), decides the win
// or the loss, records a first clear and handles the result choices.
#include <cstdint>
#include <string>
#include <vector>

#include "challenges/RivalControl.hpp"
#include "challenges/TimeRunningLevel.hpp"
#include "core/BackgroundScroll.hpp"
#include "core/CameraZoomControl.hpp"
#include "core/ChallengeRace.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/Slider.hpp"
#include "platform/engine/Template.hpp"
#include "platform/engine/Text.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class PlayerController;
class GameMaster;

class PVEGameSceneControl : public ChallengeRace {
    ZT_COMPONENT(PVEGameSceneControl)
public:
    // Where a race is: off screen, waiting for the start press, running (go sign included),
    // or showing its result.
    enum class Stage : int32_t { Idle = 0, Ready = 1, Running = 2, Won = 3, Lost = 4 };

    std::vector<Ref<BackgroundScroll>> paralex;
    Ref<SceneObject> ready, go;
    Ref<SceneObject> lose, win;
    Ref<SceneObject> giveUpButton;
    Ref<SceneObject> adsButton;
    Ref<Slider> playerSlider, timerSlider;
    TimeRunningLevel currentLevel;  // set by the challenge window before the race starts
    Ref<Text> timeText, meterText;
    Ref<Text> rewardGoldText, rewardExpText;
    float finishMeter = 0;
    int32_t currentIndexLevel = 0;
    Ref<Image> iconMode;
    std::string iconTimerMode, iconRivalMode;  // art names
    Ref<CameraZoomControl> zoomControl;
    Ref<RivalControl> rival;
    Vec2 offsetRival{};
    Ref<SceneObject> finishLine;
    Ref<Text> durableCountPlayer, durableCountOpponent;
    std::vector<Ref<SceneObject>> hurdleList;
    RoutineHandle clockCor;
    Template hurdleObject;
    Ref<SceneObject> hurdlePosition;
    bool isPlaceFinishLine = false;
    Ref<SceneObject> onlyRetry, normalRetry;
    bool isReceiveFirstGift = false;
    // Where the rival is spawned (the race's world root); the hub's race scene when unset.
    Ref<SceneObject> rivalParent;

    void OnEnable() override;
    void OnDisable() override;

    void StartGame();
    void ReadyGoClick();
    Routine StartGameCount();
    Routine ClockDown(float time);
    Routine RivalCheckDown();
    Routine ClockDownDurable(float time);
    void PrepareHurdle();
    Routine ClockDownHurdle();
    void CountStepRun(float value) override;
    void EndGameWin();
    void EndGameTimeOut();
    std::string GetGameTypePref() const;
    Routine BackbuttonShowing(bool isWin);
    void ReceiveReward();
    void ReceiveRewardAfterAds() override;
    void CombackToRoom() override;
    void Retry();
    void ReceiveFirstGift();
    void CheckSale();

    bool HoldsTaps() const override;
    void PayUnpaidFirstGift() override;
    Stage stage() const { return stage_; }
    // The win's reward is still to be claimed (plainly or fivefold, once).
    bool RewardPending() const { return rewardPending_; }

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, paralex);
        ZT_FIELD(b, ready);
        ZT_FIELD(b, go);
        ZT_FIELD(b, lose);
        ZT_FIELD(b, win);
        ZT_FIELD(b, giveUpButton);
        ZT_FIELD(b, adsButton);
        // Declared on the race interface the runner sees.
        b.Field("gameStartButton", static_cast<Ref<SceneObject> Self::*>(&Self::gameStartButton));
        ZT_FIELD(b, playerSlider);
        ZT_FIELD(b, timerSlider);
        ZT_FIELD(b, timeText);
        ZT_FIELD(b, meterText);
        ZT_FIELD(b, rewardGoldText);
        ZT_FIELD(b, rewardExpText);
        ZT_FIELD(b, iconMode);
        ZT_FIELD(b, iconTimerMode);
        ZT_FIELD(b, iconRivalMode);
        ZT_FIELD(b, zoomControl);
        ZT_FIELD(b, finishLine);
        ZT_FIELD(b, durableCountPlayer);
        ZT_FIELD(b, durableCountOpponent);
        ZT_FIELD(b, hurdleObject);
        ZT_FIELD(b, hurdlePosition);
        ZT_FIELD(b, onlyRetry);
        ZT_FIELD(b, normalRetry);
        ZT_FIELD_OPTIONAL(b, rivalParent);
        // State a script reads back.
        b.Field("currentMeter", static_cast<float Self::*>(&Self::currentMeter));
        ZT_FIELD(b, finishMeter);
        ZT_FIELD(b, currentIndexLevel);
        ZT_FIELD(b, isReceiveFirstGift);
        ZT_OP(b, ReadyGoClick);
        ZT_OP(b, EndGameTimeOut);
        ZT_OP(b, ReceiveReward);
        ZT_OP(b, ReceiveRewardAfterAds);
        ZT_OP(b, CombackToRoom);
        ZT_OP(b, Retry);
        ZT_OP(b, CheckSale);
    }

private:
    void SetUp();
    void SpawnRival();
    void DestroyRival();
    void ShowMeters();
    void EndRace(bool won);
    void PayFirstGift(RunningType kind, int32_t indexLevel);
    PlayerController* Runner() const;
    GameMaster* Master() const;
    float RivalMeters() const;
    // The end tests of a race against the rival, once a frame; true once it has ended.
    bool RivalRaceEnded();
    float PixelsPerMeter() const;
    // Sets an object's horizontal world position, whatever its parent.
    static void SetWorldX(SceneObject& o, float worldX);
    Stage stage_ = Stage::Idle;
    bool rewardPending_ = false;
};

}  // namespace zt
