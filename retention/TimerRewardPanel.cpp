#include "retention/TimerRewardPanel.hpp"

#include "ads/AdsControl.hpp"
#include "core/DisplayFormat.hpp"
#include "core/GameMaster.hpp"
#include "core/SafeMath.hpp"
#include "core/SaveKeys.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "retention/ButtonWindowSetControl.hpp"

namespace zt {
namespace {

constexpr float kBoostSeconds = 180.0f;

struct Rung {
    bool autorun;
    bool doubleBoosts;
    float nextWait;
};

// By the step before the claim. The last wait is a float that in effect never runs out.
constexpr Rung kLadder[TimerRewardPanel::kSteps] = {
    {true, false, 60},  {false, true, 60},  {true, false, 120}, {false, true, 300}, {true, true, 600},
    {true, true, 600},  {true, true, 600},  {true, true, 600},  {true, true, 600},  {true, true, 599'999'936.0f},
};

}  // namespace

void TimerRewardPanel::Start() {
    CheckCurrentReward();
    ChangeClaimStatus(false);
    StartRoutine(RewardTimerCounting());
}

void TimerRewardPanel::CheckCurrentReward() {
    const int step = engine().Require<PrefStore>().Get(keys::RewardTimerProgressStep);
    // Past the ladder (every reward taken) there is no picture to show.
    if (step < 0 || static_cast<size_t>(step) >= listRewardVisual.size()) return;
    if (SceneObject* o = listRewardVisual[static_cast<size_t>(step)].Get()) o->SetActive(true);
}

void TimerRewardPanel::ChangeClaimStatus(bool isClaimable) {
    Log("Change");
    claimable_ = isClaimable;
    Button* b = claimButton.Get();
    if (!b) return;
    b->interactable = isClaimable;
    if (SceneObject* ready = b->gameObject().Child(0)) ready->SetActive(isClaimable);
    if (SceneObject* waiting = b->gameObject().Child(1)) waiting->SetActive(!isClaimable);
}

Routine TimerRewardPanel::RewardTimerCounting() {
    float t = engine().Require<PrefStore>().Get(keys::RewardTimerInWindow);
    const GameMaster* gm = GameMaster::myInstance(engine());
    for (;;) {
        const int whole = TruncToInt(static_cast<double>(t));
        if (Text* label = timerText.Get()) label->text = gm ? gm->SecondToTime(whole) : SecondToTime(whole);
        if (t <= 0) break;
        // Real seconds: a fast-forwarded or paused game does not hurry or stop the wait.
        co_await WaitRealtime(1.0f);
        t -= 1.0f;
    }
    ChangeClaimStatus(true);
}

void TimerRewardPanel::ReceiveReward() {
    // Bound to the claim button, which is interactable only once the wait is over.
    if (!claimable_) return;
    PrefStore& p = engine().Require<PrefStore>();
    const int step = p.Get(keys::RewardTimerProgressStep);
    AdsControl* ads = AdsControl::myInstance(engine());
    if (step >= 0 && step < kSteps) {
        const Rung& rung = kLadder[step];
        if (ads && rung.autorun) ads->CallAutorun(kBoostSeconds);
        if (ads && rung.doubleBoosts) ads->CallX2(kBoostSeconds);
        p.Set(keys::RewardTimer, rung.nextWait);
        p.Set(keys::RewardTimerProgressStep, step + 1);
    } else {
        // Every reward is taken (or the step is unreadable): nothing to pay, nothing to move on.
        Log("timer reward: no reward at step " + std::to_string(step));
    }
    if (ads) ads->ReceiveRewardTimer();
    // The right-hand bar drops its entry after the tenth claim at once.
    if (auto* bar = engine().Find<ButtonWindowSetControl>()) bar->CheckUnlock();
    gameObject().Destroy();
}

}  // namespace zt
