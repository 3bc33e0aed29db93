/*
 * Runs one race from its ready sign to the way back to the room, with stage_ deciding which calls
 * count. Enabling the component lays out currentLevel and waits at Ready; the start press moves to
 * Running and starts one clock routine for the kind of race. CountStepRun adds the runner's
 * meters, and the clock compares them with the finish, the time or the rival. Either ending goes
 * through EndRace, which stops the clock and brings up the result panels. From there the player
 * claims the reward, retries or returns, and a first-clear gift is paid on the return.
 */
#include "challenges/PVEGameSceneControl.hpp"

#include <algorithm>
#include <string>

#include "ads/AdsControl.hpp"
#include "core/AdMediation.hpp"
#include "core/AnalysticsControl.hpp"
#include "core/AudioControl.hpp"
#include "core/CanvasComponentList.hpp"
#include "core/DisplayFormat.hpp"
#include "core/GameMaster.hpp"
#include "core/PlayerController.hpp"
#include "core/SafeMath.hpp"
#include "core/SaveKeys.hpp"
#include "core/TutorialGuide.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace zt {
namespace {

constexpr int kHurdles = 10;
constexpr float kRunnerJumpBefore = 3.5f;  // world units before a hurdle
constexpr float kRivalJumpBefore = 2.0f;
constexpr float kFinishLineNear = 80.0f;  // meters left when the finish line comes into view
constexpr float kGiftBoostSeconds = 180.0f;
constexpr int kGiftDiamonds = 100;
constexpr int kTutorialOver = 4;  // "TutorialAtStart" above this: the tutorial has ended

void Show(const Ref<SceneObject>& o, bool shown) {
    if (SceneObject* s = o.Get()) s->SetActive(shown);
}
void ShowParent(SceneObject* o, bool shown) {
    if (o && o->Parent()) o->Parent()->SetActive(shown);
}
// The clocks call this every frame while the whole seconds they show change far less often, so a
// text that is already right is not written again.
void SetLabel(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get())
        if (t->text != text) t->text = text;
}
void SetSlider(const Ref<Slider>& slider, float v) {
    if (Slider* s = slider.Get()) s->SetValue(v);
}
std::string Seconds(float t) { return std::to_string(TruncToInt(static_cast<double>(t))) + "s"; }

}  // namespace

GameMaster* PVEGameSceneControl::Master() const { return GameMaster::myInstance(engine()); }

PlayerController* PVEGameSceneControl::Runner() const {
    GameMaster* gm = Master();
    return gm ? gm->player.Get() : nullptr;
}

// Without a runner the scale falls back to 1, so the layout code can still compute positions.
float PVEGameSceneControl::PixelsPerMeter() const {
    const PlayerController* p = Runner();
    return p ? p->PixelsPerMeter() : 1.0f;
}

float PVEGameSceneControl::RivalMeters() const {
    const RivalControl* r = rival.Get();
    return r ? r->runningCount : 0.0f;
}

// Positions are relative to the parent, so the parent's world x is taken off: world x 500 under a
// parent at 120 becomes 380. The y stays as it was.
void PVEGameSceneControl::SetWorldX(SceneObject& o, float worldX) {
    const float parentX = o.Parent() ? o.Parent()->WorldRect().x : 0.0f;
    o.SetPosition({worldX - parentX, o.Position().y});
}

namespace {
// The world x of the track's meter 0: the runner's spot in the room.
float TrackStartWorldX(const PlayerController* p) {
    if (!p) return 0;
    const SceneObject* parent = p->gameObject().Parent();
    return (parent ? parent->WorldRect().x : 0.0f) + p->TrackOrigin().x;
}
}  // namespace

// ---- Set-up ----

void PVEGameSceneControl::OnEnable() { SetUp(); }

// Once the stage is Idle, late calls to CountStepRun and to both endings do nothing, because they
// act only in Running.
void PVEGameSceneControl::OnDisable() {
    stage_ = Stage::Idle;
    if (GameMaster* gm = Master()) Show(gm->tapScreen, true);
}

// Shared by OnEnable and Retry, so it must bring back everything an earlier race changed. It also
// drops a reward that was not claimed, but leaves isReceiveFirstGift alone.
void PVEGameSceneControl::SetUp() {
    SetLabel(timeText, "");
    StartGame();
    if (PlayerController* p = Runner()) p->gameObject().SetPosition(p->TrackOrigin());
    Show(giveUpButton, false);
    Show(adsButton, false);
    if (GameMaster* gm = Master()) Show(gm->tapScreen, false);
    rewardPending_ = false;
    stage_ = Stage::Ready;
}

// Sets the common look first and lets the switch override it for the kind, so a race never
// inherits the hidden slider or finish line of a LongRun before it.
void PVEGameSceneControl::StartGame() {
    if (AudioControl* audio = AudioControl::myInstance(engine())) audio->PlayPVEBGM();
    isPlaceFinishLine = false;
    if (Slider* s = playerSlider.Get()) s->gameObject().SetActive(true);
    // The panel holding both distance counters is reached as the grandparent of the player's
    // label. If the label or either parent is absent, it stays null and is skipped.
    SceneObject* counters = nullptr;
    if (Text* t = durableCountPlayer.Get())
        if (SceneObject* p = t->gameObject().Parent()) counters = p->Parent();
    if (counters) counters->SetActive(false);
    if (SceneObject* line = finishLine.Get()) {
        line->SetActive(true);
        // CombackToRoom hides the finish line's parent, so showing the line alone would leave it
        // invisible in the next race.
        ShowParent(line, true);
    }
    if (Text* t = meterText.Get()) t->gameObject().SetActive(true);

    Image* icon = iconMode.Get();
    // Must come before the switch: `rival` tracks a single rival, and spawning over it would leave
    // the old copy in the scene with nothing pointing to it.
    DestroyRival();
    switch (currentLevel.runningType) {
        case RunningType::TimerRun:
            SetLabel(timeText, Seconds(currentLevel.time));
            if (icon) icon->art = iconTimerMode;
            break;
        case RunningType::LongRun:
            SetLabel(timeText, Seconds(currentLevel.time));
            SetLabel(durableCountOpponent, "0m");
            SetLabel(durableCountPlayer, "0m");
            if (counters) counters->SetActive(true);
            if (Slider* s = playerSlider.Get()) s->gameObject().SetActive(false);
            Show(finishLine, false);
            if (icon) icon->art = iconTimerMode;
            SpawnRival();
            if (Text* t = meterText.Get()) t->gameObject().SetActive(false);
            break;
        case RunningType::RivalRun:
        case RunningType::Hurdle:
            if (icon) icon->art = iconRivalMode;
            SpawnRival();
            break;
    }

    PlayerController* runner = Runner();
    const float ppm = PixelsPerMeter();
    const float movement = runner ? runner->movementSpeed : 1.0f;
    // The line goes at the stage length scaled by the runner's movement speed, pulled back 0.7
    // units. With 100 m, speed 1 and 50 pixels per meter that is (100 - 0.7) * 50 = 4965 pixels
    // from the track's start.
    if (SceneObject* line = finishLine.Get())
        SetWorldX(*line, TrackStartWorldX(runner) + (currentLevel.meter * movement - 0.7f) * ppm);
    if (runner) {
        runner->currentSpeed = 0;
        runner->countSet = 0;
    }
    currentMeter = 0;
    // The player is measured against finishMeter but the rival against currentLevel.meter. Code
    // that changes the length after this point has to change both.
    finishMeter = currentLevel.meter;
    SetSlider(playerSlider, 1);
    SetSlider(timerSlider, 1);
    ShowMeters();
    Show(ready, false);
    Show(go, false);
    Show(lose, false);
    Show(win, false);
    for (auto& layer : paralex)
        if (BackgroundScroll* b = layer.Get()) b->ResetOffset();
    Show(ready, true);
    Show(go, false);
}

// Every failure here returns with `rival` empty. The race still runs then, and RivalMeters reports
// 0 for the absent rival.
void PVEGameSceneControl::SpawnRival() {
    const Template& tmpl = currentLevel.rival;
    if (!tmpl) {
        LogError("race " + currentLevel.nameRace + ": the stage names no rival");
        return;
    }
    // The parent is the assigned one, else the hub's race scene, else this object. DestroyRival
    // repeats this search to recognise the spawned copy, so the two must stay in step.
    SceneObject* parent = rivalParent.Get();
    if (!parent)
        if (CanvasComponentList* hub = CanvasComponentList::myInstance(engine())) parent = hub->timerRunScene.Get();
    if (!parent) parent = &gameObject();
    SceneObject* copy = engine().Instantiate(tmpl, *parent);
    if (!copy) return;
    RivalControl* r = copy->GetComponent<RivalControl>();
    if (!r) r = copy->GetComponentInChildren<RivalControl>(true);
    if (!r) {
        LogError("rival " + tmpl.name + " has no RivalControl");
        // No reference to the copy is kept on this path, so DestroyRival could not find it later.
        copy->Destroy();
        return;
    }
    rival = r;
    SceneObject& body = r->gameObject();
    body.SetPosition(offsetRival);
    // Its meters are drawn on the runner's track, at the runner's scale.
    const float bodyParentX = body.Parent() ? body.Parent()->WorldRect().x : 0.0f;
    // The start is given relative to the body's own parent, the same frame of reference its
    // position uses.
    r->trackStartX = TrackStartWorldX(Runner()) - bodyParentX;
    r->pixelsPerMeter = PixelsPerMeter();
    if (CameraZoomControl* zoom = zoomControl.Get()) zoom->rival = &body;
}

// The RivalControl may sit on a child of the spawned copy, so the code climbs until the next
// parent is the spawn parent and destroys that whole branch. The references here and in the zoom
// are cleared even when the rival is already gone.
void PVEGameSceneControl::DestroyRival() {
    if (RivalControl* r = rival.Get()) {
        // The spawned copy is the object under the spawn parent.
        SceneObject* top = &r->gameObject();
        SceneObject* parent = rivalParent.Get();
        if (!parent)
            if (CanvasComponentList* hub = CanvasComponentList::myInstance(engine())) parent = hub->timerRunScene.Get();
        if (!parent) parent = &gameObject();
        while (top->Parent() && top->Parent() != parent) top = top->Parent();
        top->Destroy();
    }
    rival = nullptr;
    if (CameraZoomControl* zoom = zoomControl.Get()) zoom->rival = nullptr;
}

void PVEGameSceneControl::ShowMeters() {
    SetLabel(meterText, OneDecimal(currentMeter) + "m / " +
                            std::to_string(TruncToInt(static_cast<double>(finishMeter))) + "m");
}

// ---- Start ----

void PVEGameSceneControl::ReadyGoClick() {
    // One clock per race: a press counts only while the ready sign shows.
    if (stage_ != Stage::Ready) {
        Log("race: start press ignored, the race is not at its ready sign");
        return;
    }
    // Running is set before any clock starts, because EndGameWin and EndGameTimeOut ignore calls
    // in other stages and a clock that ended too early would finish without a result.
    stage_ = Stage::Running;
    StartRoutine(StartGameCount());
}

// Starts the rival, clears what the runner gathered, then starts the one clock that fits the kind.
// Its handle is kept in clockCor so that EndRace can stop it from outside, as when the player
// gives up.
Routine PVEGameSceneControl::StartGameCount() {
    if (CameraZoomControl* zoom = zoomControl.Get()) zoom->isDone = false;
    if (RivalControl* r = rival.Get()) r->StartRun();
    Show(ready, false);
    Show(gameStartButton, false);
    Show(go, true);
    if (GameMaster* gm = Master()) Show(gm->tapScreen, true);
    // Whatever the cat gathered before the go (autorun taps, a held jump key) does not count.
    if (PlayerController* p = Runner()) {
        p->currentSpeed = 0;
        p->countSet = 0;
    }
    currentMeter = 0;
    SetSlider(playerSlider, 1);
    ShowMeters();
    // Done for every kind of race, not only Hurdle, so hurdles from an earlier race do not stay on
    // a track that has none.
    if (SceneObject* holder = hurdlePosition.Get())
        for (int i = 0; i < holder->ChildCount(); ++i) holder->Child(i)->Destroy();
    hurdleList.clear();
    switch (currentLevel.runningType) {
        case RunningType::TimerRun: clockCor = StartRoutine(ClockDown(currentLevel.time)); break;
        case RunningType::RivalRun: clockCor = StartRoutine(RivalCheckDown()); break;
        case RunningType::LongRun: clockCor = StartRoutine(ClockDownDurable(currentLevel.time)); break;
        case RunningType::Hurdle:
            PrepareHurdle();
            clockCor = StartRoutine(ClockDownHurdle());
            break;
    }
    co_await WaitSeconds(1.0f);
    // A race already decided within its first second keeps its result panels alone.
    if (stage_ == Stage::Running) Show(giveUpButton, true);
    Show(go, false);
}

// ---- Meters ----

void PVEGameSceneControl::CountStepRun(float value) {
    // Only from the go to the end: before it the cat is not racing yet.
    if (stage_ != Stage::Running) return;
    if (value <= 0) return;
    // The value is a speed in meters per second, made independent of the frame rate by the frame's
    // time: 6 over a frame of 1/60 s adds 0.1 m.
    currentMeter += engine().time().deltaTime * value;
    // The slider shows the share still to run, from 1 down to 0: 25 m of 100 m gives 0.75. The
    // check avoids dividing by a zero length.
    if (finishMeter > 0) SetSlider(playerSlider, 1 - currentMeter / finishMeter);
    ShowMeters();
    // Inside the last 80 m the line is placed once more, this time from where the runner stands.
    // With 79 m left, speed 1 and 50 pixels per meter it goes (79 - 0.5) * 50 = 3925 pixels ahead.
    // A stage shorter than 80 m does this on its first counted step.
    if (!isPlaceFinishLine && finishMeter - currentMeter < kFinishLineNear) {
        PlayerController* p = Runner();
        SceneObject* line = finishLine.Get();
        if (p && line) {
            const float runnerX = p->gameObject().WorldRect().x;
            SetWorldX(*line, runnerX + ((finishMeter - currentMeter) * p->movementSpeed - 0.5f) * PixelsPerMeter());
        }
        isPlaceFinishLine = true;
    }
}

// ---- Clocks ----

Routine PVEGameSceneControl::ClockDown(float time) {
    float t = time;
    // The finish is checked after the time is taken off but before the loop tests it again, so
    // arriving in the very frame the time runs out still wins. With 0.01 s left and a 0.016 s
    // frame, t is below zero, yet a runner at the finish gets the win.
    while (t > 0) {
        co_await NextFrame();
        t -= engine().time().deltaTime;
        if (time > 0) SetSlider(timerSlider, t / time);
        SetLabel(timeText, Seconds(t));
        if (currentMeter >= finishMeter) {
            EndGameWin();
            co_return;
        }
    }
    SetLabel(timeText, "0s");
    EndGameTimeOut();
}

// This race has no time limit: it runs until one side arrives or EndRace stops it from outside.
Routine PVEGameSceneControl::RivalCheckDown() {
    SetLabel(timeText, "");
    for (;;) {
        co_await NextFrame();
        if (RivalRaceEnded()) co_return;
    }
}

// Used by both the rival and the hurdle clock; it ends the race itself and tells the caller to
// stop. The bar shows what the rival has left: 150 m of 200 m gives 0.25, and 0 means it has
// arrived.
bool PVEGameSceneControl::RivalRaceEnded() {
    const float meter = currentLevel.meter;
    const float left = meter > 0 ? std::clamp(1 - RivalMeters() / meter, 0.0f, 1.0f) : 0.0f;
    SetSlider(timerSlider, left);
    // The player's finish first: both arriving in one frame is a win.
    if (currentMeter >= finishMeter) {
        EndGameWin();
        return true;
    }
    if (left <= 0) {
        EndGameTimeOut();
        return true;
    }
    return false;
}

// Runs for the full time whatever distance is covered, then compares the two distances. Neither
// side can end it early by reaching finishMeter.
Routine PVEGameSceneControl::ClockDownDurable(float time) {
    float t = time;
    while (t > 0) {
        co_await NextFrame();
        t -= engine().time().deltaTime;
        if (time > 0) SetSlider(timerSlider, t / time);
        SetLabel(timeText, Seconds(t));
        SetLabel(durableCountOpponent, OneDecimal(RivalMeters()) + "m");
        SetLabel(durableCountPlayer, OneDecimal(currentMeter) + "m");
    }
    SetLabel(timeText, "0s");
    // A tie wins.
    if (currentMeter >= RivalMeters())
        EndGameWin();
    else
        EndGameTimeOut();
}

void PVEGameSceneControl::PrepareHurdle() {
    hurdleList.clear();
    SceneObject* holder = hurdlePosition.Get();
    if (!holder || !hurdleObject) {
        LogError("race: no hurdle template or hurdle place; the hurdle race has no hurdles");
        return;
    }
    const PlayerController* p = Runner();
    const float movement = p ? p->movementSpeed : 1.0f;
    const float ppm = PixelsPerMeter();
    // Ten hurdles split the track into eleven nearly equal parts, so none stands on the finish. On
    // 110 m at movement speed 1 they come at 9.94 m, 19.88 m and so on up to 99.4 m.
    for (int i = 1; i <= kHurdles; ++i) {
        SceneObject* h = engine().Instantiate(hurdleObject, *holder);
        if (!h) continue;
        // Children stand relative to the holder, so its own x is the track's start.
        const float along = currentLevel.meter * static_cast<float>(i) * 0.994f * movement / 11.0f;
        h->SetPosition({along * ppm, 0});
        hurdleList.push_back(h);
    }
}

// Makes both cats jump by themselves. Each side has its own index of the next hurdle and moves on
// by at most one per frame, so the indexes rely on hurdleList being in track order.
Routine PVEGameSceneControl::ClockDownHurdle() {
    size_t hurdle = 0, rivalHurdle = 0;
    SetLabel(timeText, "");
    const float ppm = PixelsPerMeter();
    // Returns false for an index past the list or a hurdle that no longer exists; x is set only
    // when it returns true.
    auto hurdleX = [this](size_t i, float& x) {
        SceneObject* h = i < hurdleList.size() ? hurdleList[i].Get() : nullptr;
        if (!h) return false;
        x = h->WorldRect().x;
        return true;
    };
    for (bool first = true;; first = false) {
        // The first pass runs before any frame has gone by since the go, so the end check waits
        // for the second, as in RivalCheckDown.
        if (!first && RivalRaceEnded()) co_return;
        float x = 0;
        if (hurdle < kHurdles && hurdle < hurdleList.size()) {
            PlayerController* p = Runner();
            if (!hurdleX(hurdle, x))
                ++hurdle;  // a removed hurdle is not jumped
            else if (p && p->gameObject().WorldRect().x >= x - kRunnerJumpBefore * ppm) {
                p->Jump();
                ++hurdle;
            }
        }
        // The rival takes off later than the runner: at 50 pixels per meter it jumps 2 * 50 = 100
        // pixels before the hurdle, the runner 3.5 * 50 = 175.
        if (rivalHurdle < kHurdles && rivalHurdle < hurdleList.size()) {
            RivalControl* r = rival.Get();
            if (!hurdleX(rivalHurdle, x))
                ++rivalHurdle;
            else if (r && r->gameObject().WorldRect().x >= x - kRivalJumpBefore * ppm) {
                r->Jump();
                ++rivalHurdle;
            }
        }
        co_await NextFrame();
    }
}

// ---- End ----

std::string PVEGameSceneControl::GetGameTypePref() const {
    // Names the saved progress of this kind of race. TimerRun leaves the switch and shares the
    // final return, which also covers a value outside the four kinds.
    switch (currentLevel.runningType) {
        case RunningType::RivalRun: return keys::PveRivalStage.name;
        case RunningType::LongRun: return keys::PveDurableStage.name;
        case RunningType::Hurdle: return keys::PveHurdleStage.name;
        case RunningType::TimerRun: break;
    }
    return keys::PveTimeStage.name;
}

// The common part of both endings; callers have already checked for Running. The stage changes
// first, so any further ending or distance step is refused from here on.
void PVEGameSceneControl::EndRace(bool won) {
    stage_ = won ? Stage::Won : Stage::Lost;
    if (CameraZoomControl* zoom = zoomControl.Get()) zoom->isDone = true;
    GameMaster* gm = Master();
    if (gm)
        if (AnalysticsControl* a = gm->analystics.Get())
            a->FireEvent(std::string(won ? "Win_PvE_" : "Lose_PvE_") + std::string(RunningTypeName(currentLevel.runningType)) +
                         "_Level_" + std::to_string(currentIndexLevel));
    // Needed when the ending does not come from the clock, as with giving up: the clock would
    // otherwise keep updating the labels behind the result.
    StopRoutine(clockCor);
    if (RivalControl* r = rival.Get()) r->EndRun();
    Show(giveUpButton, false);
    Show(ready, false);
    Show(go, false);
    Show(won ? lose : win, false);
    if (gm) Show(gm->tapScreen, false);
    if (PlayerController* p = Runner()) {
        p->currentSpeed = 0;
        p->countSet = 0;
        if (won)
            if (Animator* anim = p->animator.Get()) anim->Play("Win");
    }
    StartRoutine(BackbuttonShowing(won));
}

void PVEGameSceneControl::EndGameWin() {
    if (stage_ != Stage::Running) return;
    EndRace(true);
    SetLabel(rewardGoldText, "+" + std::to_string(currentLevel.goldReward));
    SetLabel(rewardExpText, "+" + std::to_string(currentLevel.expReward));
    // Winning only opens the claim. The gold and experience are paid when ReceiveReward or
    // ReceiveRewardAfterAds is called.
    rewardPending_ = true;

    PrefStore& p = engine().Require<PrefStore>();
    const std::string kindKey = GetGameTypePref();
    // The saved number is the first stage of this kind not yet cleared. With 3 saved, winning
    // stage 3 stores 4 and earns the gift, while winning stage 2 again changes nothing.
    if (currentIndexLevel >= p.GetInt(kindKey, 0)) {
        p.Set(keys::PveStage, SatAdd(p.Get(keys::PveStage), 1));
        p.SetInt(kindKey, SatAdd(currentIndexLevel, 1));
        isReceiveFirstGift = true;
        // Kept until paid, so closing the game before going back does not lose it.
        p.Set(keys::PveGiftPending, static_cast<int>(currentLevel.runningType) + 1);
        p.Set(keys::PveGiftStage, currentIndexLevel);
    }
    // The tutorial's challenge mark: its first rival race is won.
    if (currentLevel.runningType == RunningType::RivalRun && currentIndexLevel == 0 &&
        p.Get(keys::PveTutorialDone) < 2)
        p.Set(keys::PveTutorialDone, 2);
    if (GameMaster* gm = Master())
        if (AdMediation* ads = gm->maxAds.Get()) ads->LevelShowCMP();
}

void PVEGameSceneControl::EndGameTimeOut() {
    // Give-up and the clocks end a running race only, once.
    if (stage_ != Stage::Running) return;
    EndRace(false);
    if (GameMaster* gm = Master())
        if (AdMediation* ads = gm->maxAds.Get()) ads->LevelShowCMP();
}

// A loss shows its panel after one frame. A win waits 2.5 s for its panel and another 2.5 s for
// the ad button. Retry and CombackToRoom stop these waits, so an old panel does not open over a
// new race.
Routine PVEGameSceneControl::BackbuttonShowing(bool isWin) {
    co_await NextFrame();
    Show(adsButton, false);
    if (!isWin) {
        if (AudioControl* audio = AudioControl::myInstance(engine())) audio->StopBGM();
        Show(lose, true);
        // Losing the very first rival race during the tutorial offers only the retry; every other
        // loss gets the normal choices.
        const bool tutorialRace = currentLevel.runningType == RunningType::RivalRun && currentIndexLevel == 0 &&
                                  engine().Require<PrefStore>().Get(keys::TutorialAtStart) < 5;
        Show(onlyRetry, tutorialRace);
        Show(normalRetry, !tutorialRace);
        co_return;
    }
    co_await WaitSeconds(2.5f);
    Show(win, true);
    if (AudioControl* audio = AudioControl::myInstance(engine())) audio->StopBGM();
    co_await WaitSeconds(2.5f);
    Show(adsButton, true);
}

// ---- Result choices ----

void PVEGameSceneControl::ReceiveReward() {
    if (!rewardPending_) {
        Log("race: no reward to claim");
        return;
    }
    // Cleared before paying and shared with the fivefold claim, so a win pays through one of the
    // two and only once.
    rewardPending_ = false;
    if (GameMaster* gm = Master()) gm->Reward(currentLevel.goldReward, currentLevel.expReward);
}

void PVEGameSceneControl::ReceiveRewardAfterAds() {
    if (!rewardPending_) {
        Log("race: no reward to claim fivefold");
        return;
    }
    rewardPending_ = false;
    // Gold and experience are both multiplied: 200 gold and 30 experience become 1000 and 150.
    if (GameMaster* gm = Master()) gm->Reward(SatMul(currentLevel.goldReward, 5), SatMul(currentLevel.expReward, 5));
}

void PVEGameSceneControl::CombackToRoom() {
    // A late call (an ad that paid out after the player went back) finds no race to leave.
    if (stage_ == Stage::Idle) {
        Log("race: not on screen; nothing to go back from");
        return;
    }
    PrefStore& prefs = engine().Require<PrefStore>();
    GameMaster* gm = Master();
    if (prefs.Get(keys::TutorialAtStart) > kTutorialOver)
        if (AdMediation* ads = gm ? gm->maxAds.Get() : nullptr) ads->CheckAndShowInter();
    ShowParent(finishLine.Get(), false);
    if (PlayerController* p = Runner()) {
        p->gameObject().SetActive(false);
        p->gameObject().SetActive(true);
        p->ResetRunning();
    }
    if (AudioControl* audio = AudioControl::myInstance(engine())) audio->PlayRoomBGM();
    DestroyRival();
    // The room: the cat back on its machine and the zoom following its speed again.
    currentMeter = 0;
    if (CameraZoomControl* zoom = zoomControl.Get()) zoom->isDone = false;
    rewardPending_ = false;
    if (CanvasComponentList* hub = CanvasComponentList::myInstance(engine())) {
        Show(hub->roomSceneUI, true);
        Show(hub->timeRunningUI, false);
        Show(hub->theRoomScene, true);
        Show(hub->timerRunScene, false);
    }
    // Hiding the race has ended its sequences; if it was not under the race's roots, end them here.
    StopAllRoutines();
    // Hiding the race may already have set this through OnDisable. Setting it here covers the case
    // where this component stays enabled.
    stage_ = Stage::Idle;
    if (gm) gm->SetModeGame(ModeGame::RunningMachine);
    // The gift comes last, when the room is back on screen and the mode is switched. It reads
    // currentLevel and currentIndexLevel, so these must still describe the race that was won.
    if (isReceiveFirstGift) {
        ReceiveFirstGift();
        isReceiveFirstGift = false;
    }
}

void PVEGameSceneControl::Retry() {
    if (stage_ == Stage::Idle) {
        Log("race: not on screen; nothing to retry");
        return;
    }
    GameMaster* gm = Master();
    if (engine().Require<PrefStore>().Get(keys::TutorialAtStart) > kTutorialOver)
        if (AdMediation* ads = gm ? gm->maxAds.Get() : nullptr) ads->CheckAndShowInter();
    if (PlayerController* p = Runner()) {
        p->gameObject().SetActive(false);
        p->gameObject().SetActive(true);
        p->ResetRunning();
    }
    // The old routines have to end before SetUp returns the stage to Ready, or a leftover wait
    // from the last race could act on the new one.
    StopAllRoutines();
    DestroyRival();
    // A pending first-clear gift stays pending until the way back.
    SetUp();
}

void PVEGameSceneControl::ReceiveFirstGift() {
    PayFirstGift(currentLevel.runningType, currentIndexLevel);
}

void PVEGameSceneControl::PayUnpaidFirstGift() {
    // A gift of the race on screen is paid on its way back.
    if (isReceiveFirstGift) return;
    PrefStore& p = engine().Require<PrefStore>();
    const int pending = p.Get(keys::PveGiftPending);
    // EndGameWin stores the kind plus one, so 0 means nothing is owed and 1 to 4 map back to the
    // four kinds. Other values are ignored and never cast.
    if (pending < 1 || pending > 4) return;
    PayFirstGift(static_cast<RunningType>(pending - 1), p.Get(keys::PveGiftStage));
}

void PVEGameSceneControl::PayFirstGift(RunningType kind, int32_t indexLevel) {
    PrefStore& p = engine().Require<PrefStore>();
    // The saved debt is cleared before the gift is given, so a later PayUnpaidFirstGift finds
    // nothing left to pay.
    p.Set(keys::PveGiftPending, 0);
    p.Set(keys::PveGiftStage, 0);
    AdsControl* ads = AdsControl::myInstance(engine());
    CanvasComponentList* hub = CanvasComponentList::myInstance(engine());
    switch (kind) {
        case RunningType::TimerRun:
            if (ads) ads->CallAutorun(kGiftBoostSeconds);
            break;
        case RunningType::RivalRun:
            // Only the first rival stage has an effect, finishing the tutorial; clearing later
            // rival stages for the first time gives nothing here.
            if (indexLevel <= 0 && hub)
                if (TutorialGuide* tuto = hub->tuto.Get()) tuto->FinishTutorial();
            break;
        case RunningType::LongRun:
            if (ads) ads->CallX2(kGiftBoostSeconds);
            break;
        case RunningType::Hurdle:
            if (GameMaster* gm = Master()) gm->Reward(kGiftDiamonds);
            if (hub) hub->CallReceiveDiamondFX();
            break;
    }
    if ((kind == RunningType::TimerRun || kind == RunningType::LongRun) && !ads)
        LogError("race: no ad boosts in this scene; the first-clear boost is not granted");
}

void PVEGameSceneControl::CheckSale() {
    // The key combines the kind and the stage number, so losses on different stages are checked
    // separately.
    const std::string key = keys::LoseSaleCheck(RunningTypeName(currentLevel.runningType), currentIndexLevel).name;
    CanvasComponentList* hub = CanvasComponentList::myInstance(engine());
    if (QuickSale* s = hub ? hub->sale.Get() : nullptr) s->CheckSaleAfterLoss(key);
    else Log("race: no quick sales in this scene; no sale check for " + key);
}

// True while the race is on screen but not being run. These are the same stages in which SetUp and
// EndRace keep the tap screen hidden; Running and Idle let taps through.
bool PVEGameSceneControl::HoldsTaps() const {
    return stage_ == Stage::Ready || stage_ == Stage::Won || stage_ == Stage::Lost;
}

}  // namespace zt
