/*
 * Pays out watched ads and runs the timed boosts as coroutines that count down in seconds.
 * CallShowRewardAds remembers which reward is wanted and asks the mediation for a video;
 * ReceiveRewardFromAds then pays that index once, by launching a timer sequence or by a direct
 * grant. A multiplier sequence sets its buff field while it runs, and PushBoosts hands all four
 * fields to the buff control when it starts and ends. Start relaunches the saved boosts with zero
 * extra seconds, so they continue from the preferences. The offer grants at the end write purchase
 * flags first and refresh buffs and displays from them.
 */
#include "ads/AdsControl.hpp"

#include <algorithm>

#include "core/AdMediation.hpp"
#include "core/AnalysticsControl.hpp"
#include "core/BackgroundInventory.hpp"
#include "core/BuffControl.hpp"
#include "core/CanvasComponentList.hpp"
#include "core/DisplayFormat.hpp"
#include "core/GameMaster.hpp"
#include "core/SafeMath.hpp"
#include "core/SaveKeys.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace zt {
namespace {

// Besides being the length of one ad's boost, this is the shortest span a fill image is scaled to.
constexpr float kAdBoostSeconds = 180.0f;
constexpr float kWeekendSeconds = 900.0f;
constexpr int kDiamondsPerAd = 100;
constexpr int kTimerRewardsTotal = 10;

// This and the helpers below do nothing when their target is empty or gone, so sequences can call
// them after a wait without testing first.
void Show(const Ref<SceneObject>& o, bool shown) {
    if (SceneObject* s = o.Get()) s->SetActive(shown);
}
void ShowParentOf(Component* c, bool shown) {
    if (!c) return;
    if (SceneObject* parent = c->gameObject().Parent()) parent->SetActive(shown);
}
void SetLabel(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->text = text;
}
void SetFill(const Ref<Image>& fill, float amount) {
    if (Image* i = fill.Get()) i->fillAmount = amount;
}

}  // namespace

// What tells the four multiplier boosts apart.
struct AdsControl::BoostShape {
    // Pointers to members, not to objects: a constant names the field, and MultiplierTimer
    // resolves it on its own instance with this->*.
    int AdsControl::*field;
    int runningValue;
    const SaveKey<float>* key;
    // This image belongs to the buff control, so it is filled only when the game master has one.
    Ref<Image> BuffControl::*fill;
    Ref<Text> AdsControl::*label;      // null for the all-boosts
    Ref<Button> AdsControl::*button;   // null for the all-boosts
};

AdsControl* AdsControl::myInstance(Engine& engine) { return engine.Find<AdsControl>(); }

GameMaster* AdsControl::Master() const { return GameMaster::myInstance(engine()); }

PrefStore& AdsControl::Prefs() const { return engine().Require<PrefStore>(); }

void AdsControl::Start() {
    // Cleared before CheckAdsBefore, because a resumed sequence sets its field as soon as it is
    // launched; clearing later would wipe the boost.
    buffGoldAds = 0;
    buffExpAds = 0;
    buffAll = 0;
    SetLabel(goldBuffTime, "");
    SetLabel(expBuffTime, "");
    StopRoutine(rewardTimerCor_);
    rewardTimerCor_ = StartRoutine(RewardTimerCounting());
    if (Prefs().Get(keys::AutorunUnlocked) == 1) AutorunOwnedState();
    CheckAdsBefore();
    PushBoosts();
}

void AdsControl::PushBoosts() {
    GameMaster* gm = Master();
    BuffControl* buffs = gm ? gm->buffControl.Get() : nullptr;
    if (!buffs) return;
    buffs->adsControl = this;
    // Experience comes before gold here, unlike the order of the field declarations. The values go
    // in before UpdateBuff so that it works from the new ones.
    buffs->adBoosts = {buffExpAds, buffGoldAds, buffAll, buffAllAlter};
    buffs->UpdateBuff();
}

RoutineHandle AdsControl::Launch(RoutineHandle& handle, Routine routine) {
    // The old sequence stops first, or two would count down and write the same saved key.
    // StartRoutine runs the new one up to its first wait, so a sequence with no seconds left has
    // already finished when IsRunning is asked.
    StopRoutine(handle);
    handle = StartRoutine(std::move(routine));
    // A start with nothing to run leaves no handle: the hub's dot reads that as never started.
    if (!IsRunning(handle)) handle = {};
    return handle;
}

// ---- Rewarded ads ----

void AdsControl::CallShowRewardAds(int index) {
    // Records the request without granting anything. A second request before the payout replaces
    // the index, so only the latest is paid.
    rewardIndex = index;
    rewardAsked_ = true;
    // Kept now: the card may be gone by the time the ad pays out.
    receiverKey_.clear();
    if (index == 6)
        if (RewardedAdReceiver* card = itemCollectionReceiving.Get()) receiverKey_ = card->AdsUnlockKey();
    GameMaster* gm = Master();
    AdMediation* mediation = gm ? gm->maxAds.Get() : nullptr;
    if (!mediation) {
        Log("rewarded ad " + std::to_string(index) + ": no ad mediation in this scene; nothing is shown");
        return;
    }
    mediation->CallRewardVideo();
}

void AdsControl::ReceiveRewardFromAds() {
    if (!rewardAsked_) {
        // The network reported a reward twice, or one nobody asked for: it pays once.
        Log("rewarded ad: a reward with no request outstanding is ignored");
        return;
    }
    // The index is copied and the request cleared before paying, so another report that arrives
    // during the payout is ignored.
    const int index = rewardIndex;
    rewardAsked_ = false;
    rewardIndex = 0;
    GameMaster* gm = Master();
    // Restarts the interstitial pause, so that a player who has just watched a video does not get
    // an interstitial straight after it.
    if (gm)
        if (AdMediation* mediation = gm->maxAds.Get()) mediation->ResetTimeDelayAds();
    AnalysticsControl* analytics = gm ? gm->analystics.Get() : nullptr;
    auto fireByAds = [analytics](const char* name) {
        if (analytics) analytics->FireEventByWatchAds(name);
    };

    switch (index) {
        case 1:
            Launch(goldBuffCor, BuffGold_AdsTimer(kAdBoostSeconds));
            fireByAds("Reward_X2_Coin");
            break;
        case 2:
            Launch(expBuffCor, BuffExp_AdsTimer(kAdBoostSeconds));
            fireByAds("Reward_X2_Exp");
            break;
        case 3:
            Launch(autoRunCor, Autorun_AdsTimer(kAdBoostSeconds));
            fireByAds("Reward_Auto_Run");
            break;
        case 4: {
            // The challenge result's fivefold claim, then back to the room.
            ChallengeRace* race = gm ? gm->timerRunSceneControl.Get() : nullptr;
            // Paying needs the scene's race, while the return prefers the hub's and falls back to
            // the scene's. Either half can run without the other.
            CanvasComponentList* hub = CanvasComponentList::myInstance(engine());
            ChallengeRace* back = hub ? hub->PVE.Get() : nullptr;
            if (!back) back = race;
            if (!race && !back) {
                Log("rewarded ad 4: no challenge race to pay fivefold; nothing granted");
                break;
            }
            if (race) race->ReceiveRewardAfterAds();
            if (back) back->CombackToRoom();
            fireByAds("Reward_X5_PVE");
            break;
        }
        case 5:
            Launch(diamondReceiveCor, ReceiveDiamond_AdsTimer(kAdBoostSeconds));
            fireByAds("Reward_Diamond");
            break;
        case 6:
            // A live card counts the watch itself; otherwise 1 is added under the key kept at
            // request time. Only one branch runs, so a watch counts once.
            if (RewardedAdReceiver* card = itemCollectionReceiving.Get()) {
                card->AddWatchsAdsValue();
            } else if (!receiverKey_.empty() && gm) {
                gm->AddPrefAValue(receiverKey_, 1);
            } else {
                Log("rewarded ad 6: no item card asked; nothing granted");
            }
            // Forgotten after the payout, so a later request without a card of its own does not
            // credit this one.
            itemCollectionReceiving = nullptr;
            break;
        case 7: {
            BackgroundInventory* inventory = engine().Find<BackgroundInventory>();
            if (!inventory || prefUnlock.empty()) {
                Log(prefUnlock.empty() ? "rewarded ad 7: no background named; nothing unlocked"
                                       : "rewarded ad 7: no inventory open; nothing unlocked");
                break;
            }
            // The flag is saved before the inventory checks its backgrounds.
            Prefs().SetInt(prefUnlock, 1);
            inventory->CheckBackground();
            if (analytics) analytics->FireEvent("Unlock_" + prefUnlock);
            break;
        }
        case 8: {
            // AdGoldReward returns 0 when there is no machine row, and then no gold is paid. The
            // amount has already been through MultipliedGold.
            if (const int gold = AdGoldReward(); gm && gold > 0) gm->RewardFixed(gold, 0);
            fireByAds("Reward_Coin");
            break;
        }
        default: Log("rewarded ad " + std::to_string(index) + ": no reward for this index"); break;
    }
    // Runs after the switch, so it also counts videos whose case granted nothing, but not the
    // ignored reports that returned earlier.
    if (gm) gm->AddPrefAValue(keys::AdsWatchedCount.name, 1);
}

// ---- Starting the boosts ----

void AdsControl::CallAutorun(float time) { Launch(autoRunCor, Autorun_AdsTimer(time)); }

void AdsControl::CallX2(float time) {
    Launch(goldBuffCor, BuffGold_AdsTimer(time));
    Launch(expBuffCor, BuffExp_AdsTimer(time));
}

// Grants 900 seconds of the fourfold boost and of autorun. The threefold variant below has its own
// key and handle, so both can run side by side.
void AdsControl::ReceiceWeekend() {
    Launch(x4AllCor, BuffX4All_Timer(kWeekendSeconds));
    CallAutorun(kWeekendSeconds);
}

void AdsControl::ReceiceWeekendAlter() {
    Launch(x3AllCor, BuffX3All_Timer(kWeekendSeconds));
    CallAutorun(kWeekendSeconds);
}

// With zero added seconds each sequence takes just its saved remainder. One with nothing left
// passes straight to its closing steps, which put its field, label and button in the idle state.
// The diamond cool-down is not saved, so it has nothing to resume here.
void AdsControl::CheckAdsBefore() {
    CallAutorun(0);
    CallX2(0);
    Launch(x4AllCor, BuffX4All_Timer(0));
    Launch(x3AllCor, BuffX3All_Timer(0));
}

int AdsControl::AdGoldReward() const {
    GameMaster* gm = Master();
    const RunningMachineStat* row =
        gm && gm->currentRunnningMachine ? gm->currentRunnningMachine->Row(Prefs().Get(keys::PveRivalStage)) : nullptr;
    // Five times the row's gold, then the player's multipliers: a row of 40 gives 200 before
    // MultipliedGold. A row is found only through gm, so gm is not null where it is used.
    return row ? gm->MultipliedGold(SatMul(5, row->goldReward)) : 0;
}

bool AdsControl::HoldsTimerHandles() const {
    // Launch empties a handle whose sequence had nothing to run, and a finished one keeps its
    // handle. So this turns true once gold, experience and diamonds have each had a real countdown
    // since the scene started. Autorun and the all-boosts are not asked.
    return static_cast<bool>(expBuffCor) && static_cast<bool>(goldBuffCor) && static_cast<bool>(diamondReceiveCor);
}

// ---- The multiplier boosts ----

namespace {
const AdsControl::BoostShape kGold{&AdsControl::buffGoldAds,     2, &keys::GoldBuffX2AdsTime,
                                   &BuffControl::goldBuffFill,   &AdsControl::goldBuffTime,
                                   &AdsControl::goldBuffButton};
const AdsControl::BoostShape kExp{&AdsControl::buffExpAds,     2, &keys::ExpBuffX2AdsTime,
                                  &BuffControl::expBuffFill,   &AdsControl::expBuffTime,
                                  &AdsControl::expBuffButton};
const AdsControl::BoostShape kX4{&AdsControl::buffAll, 4, &keys::X4AllTime, &BuffControl::x4All, nullptr, nullptr};
const AdsControl::BoostShape kX3{&AdsControl::buffAllAlter, 3, &keys::X3AllTime, &BuffControl::x3All, nullptr, nullptr};
}  // namespace

// These wrappers only pair a boost's constant with the shared sequence, so a change to
// MultiplierTimer affects all four boosts.
Routine AdsControl::BuffGold_AdsTimer(float time) { return MultiplierTimer(kGold, time); }
Routine AdsControl::BuffExp_AdsTimer(float time) { return MultiplierTimer(kExp, time); }
Routine AdsControl::BuffX4All_Timer(float time) { return MultiplierTimer(kX4, time); }
Routine AdsControl::BuffX3All_Timer(float time) { return MultiplierTimer(kX3, time); }

// `shape` is one of the file's constants, so holding it by reference across waits is safe.
Routine AdsControl::MultiplierTimer(const BoostShape& shape, float time) {
    Text* label = shape.label ? (this->*shape.label).Get() : nullptr;
    Button* button = shape.button ? (this->*shape.button).Get() : nullptr;
    // The offer button gives way to the countdown while the boost runs. With no seconds left, the
    // closing steps undo this before the first wait.
    if (button) button->gameObject().SetActive(false);
    ShowParentOf(label, true);

    PrefStore& p = Prefs();
    // Set before PushBoosts, so the buff control receives the running value.
    this->*shape.field = shape.runningValue;
    // New time is added to what is saved, so watching again extends the boost: 60 seconds left
    // plus 180 gives 240.
    float r = p.Get(*shape.key) + time;
    // The span that counts as a full bar. A fresh 240 starts at fill 0 and stands at 0.25 with 180
    // left. After a restart with 60 left the span is 180, so the bar starts at about 0.67. The
    // floor also keeps the division below away from zero.
    const float m = std::max(r, kAdBoostSeconds);
    PushBoosts();
    // Saved at once: quitting within the first second keeps what the ad granted.
    p.Set(*shape.key, std::max(r, 0.0f));

    GameMaster* gm = Master();
    BuffControl* buffs = gm ? gm->buffControl.Get() : nullptr;
    // Saves after each second, so stopping or quitting loses no more than the second in progress,
    // and a relaunch picks up from the saved value.
    while (r > 0) {
        if (buffs) SetFill(buffs->*shape.fill, 1.0f - r / m);
        if (label) label->text = SecondToTime(TruncToInt(static_cast<double>(r)));
        co_await WaitSeconds(1.0f);
        r -= 1.0f;
        p.Set(*shape.key, r);
    }

    // A fractional remainder can end below zero, as 0.5 ends at -0.5, so the key is set to exactly
    // 0.
    p.Set(*shape.key, 0.0f);
    // Read again: the label and button may have gone while the sequence waited.
    label = shape.label ? (this->*shape.label).Get() : nullptr;
    button = shape.button ? (this->*shape.button).Get() : nullptr;
    // The all-boosts have neither label nor button and skip this.
    if (label && button) {
        label->text.clear();
        button->interactable = true;
        button->gameObject().SetActive(true);
        ShowParentOf(label, false);
    }
    // The field is cleared before the last push, which takes the boost out of the buff control's
    // contributions.
    this->*shape.field = 0;
    PushBoosts();
}

// ---- Autorun ----

void AdsControl::ShowAutorunOffer(bool offer) {
    // The toggle and the offer share one place: the offer while autorun is neither owned nor
    // running on a boost, the toggle otherwise.
    Show(autoRunAdsPanel, offer);
    Show(autoRunAdsButton, offer);
    if (GameMaster* gm = Master())
        if (AutorunControl* a = gm->autorun.Get())
            if (Button* toggle = a->autoRunButton.Get()) toggle->gameObject().SetActive(!offer);
}

// The end state for owned autorun: no offer, no time bar, autorun on. Start uses it, and so does
// Autorun_AdsTimer when it finds autorun owned.
void AdsControl::AutorunOwnedState() {
    ShowAutorunOffer(false);
    if (Image* fill = autoRunFillTime.Get()) fill->gameObject().SetActive(false);
    if (GameMaster* gm = Master()) gm->AutoRunTurnOn(true);
}

Routine AdsControl::Autorun_AdsTimer(float time) {
    PrefStore& p = Prefs();
    // An owner skips the countdown, and the saved seconds stay untouched.
    if (p.Get(keys::AutorunUnlocked) != 1) {
        float r = p.Get(keys::AutorunAdsTime) + time;
        // The same floor as for the multiplier boosts: a resumed 90 seconds starts the bar at 0.5.
        const float m = r > kAdBoostSeconds ? r : kAdBoostSeconds;
        if (r > 0) {
            ShowAutorunOffer(false);
            if (Image* fill = autoRunFillTime.Get()) fill->gameObject().SetActive(true);
            if (GameMaster* gm = Master()) gm->AutoRunTurnOn(true);
            p.Set(keys::AutorunAdsTime, r);  // saved at once, as the multiplier boosts
        }
        while (r > 0) {
            SetFill(autoRunFillTime, 1.0f - r / m);
            co_await WaitSeconds(1.0f);
            r -= 1.0f;
            p.Set(keys::AutorunAdsTime, r);
        }
        // Also reached at once when there was no time left. That is how the zero-second launch
        // from CheckAdsBefore turns autorun off and shows the offer.
        p.Set(keys::AutorunAdsTime, 0.0f);
        if (GameMaster* gm = Master()) gm->AutoRunTurnOn(false);
        ShowAutorunOffer(true);
    }
    // Asked again at the end, because autorun may have become owned during the countdown; the
    // owned state then replaces the offer shown just above.
    if (p.Get(keys::AutorunUnlocked) == 1) AutorunOwnedState();
}

// ---- Diamonds ----

Routine AdsControl::ReceiveDiamond_AdsTimer(float time) {
    // The centre of the button, where the diamond effect is placed: x 100 with width 40 gives 120.
    // It is read before the button is hidden and stays at the origin when there is no button.
    Vec2 pos{};
    if (Button* b = diamondReceiveButton.Get()) {
        const RectF rect = b->gameObject().WorldRect();
        pos = {rect.x + rect.w / 2, rect.y + rect.h / 2};
        b->gameObject().SetActive(false);
    }
    ShowParentOf(diamondReceiveTime.Get(), true);
    // The diamonds are paid before the countdown, which only decides when the button comes back.
    // Stopping the sequence early does not cost the player the reward.
    if (GameMaster* gm = Master()) gm->Reward(kDiamondsPerAd);
    if (CanvasComponentList* hub = CanvasComponentList::myInstance(engine())) hub->CallReceiveDiamondFX(pos);
    float r = time;  // not saved: a restart ends the cool-down
    PushBoosts();
    while (r > 0) {
        SetLabel(diamondReceiveTime, SecondToTime(TruncToInt(static_cast<double>(r))));
        co_await WaitSeconds(1.0f);
        r -= 1.0f;
    }
    SetLabel(diamondReceiveTime, "");
    if (Button* b = diamondReceiveButton.Get()) {
        b->interactable = true;
        b->gameObject().SetActive(true);
    }
    ShowParentOf(diamondReceiveTime.Get(), false);
    PushBoosts();
}

// ---- The timer reward ----

Routine AdsControl::RewardTimerCounting() {
    if (Text* t = rewardTimerText.Get()) t->gameObject().SetActive(true);
    Show(rewardReceiveText, false);
    PrefStore& p = Prefs();
    // After ten rewards there is nothing left to count: the claim button is hidden and the
    // sequence ends without a countdown.
    if (p.Get(keys::RewardTimerProgressStep) >= kTimerRewardsTotal) {
        Show(receiveRewardTimerButton, false);
        co_return;
    }
    float r = p.Get(keys::RewardTimer);
    SetLabel(rewardTimerText, SecondToTime(TruncToInt(static_cast<double>(r))));
    while (r > 0) {
        // Taken off before the wait but saved after it: from 5, the sequence waits a second and
        // then shows and saves 4. Quitting during the wait repeats that second instead of skipping
        // it.
        r -= 1.0f;
        co_await WaitRealtime(1.0f);
        if (Text* t = rewardTimerText.Get()) {
            t->gameObject().SetActive(true);
            t->text = SecondToTime(TruncToInt(static_cast<double>(r)));
        }
        Show(rewardReceiveText, false);
        p.Set(keys::RewardTimer, r);
    }
    // The ready label takes the countdown's place, at once if the saved time was already 0.
    if (Text* t = rewardTimerText.Get()) t->gameObject().SetActive(false);
    Show(rewardReceiveText, true);
}

void AdsControl::ReceiveRewardTimer() {
    // One countdown at a time: the window's claim restarts it with the newly written wait.
    StopRoutine(rewardTimerCor_);
    rewardTimerCor_ = StartRoutine(RewardTimerCounting());
}

void AdsControl::OpenRewardTimerWindow() {
    CanvasComponentList* hub = CanvasComponentList::myInstance(engine());
    SceneObject* canvas = hub ? hub->canvas.Get() : nullptr;
    if (!rewardTimerPanel || !canvas) {
        Log("timer reward: its window is not in this build");
        return;
    }
    engine().Instantiate(rewardTimerPanel, *canvas);
}

std::string AdsControl::SecondToTime(int seconds) const {
    if (GameMaster* gm = Master()) return gm->SecondToTime(seconds);
    // The zt:: qualifier is needed: the bare name would find this member function and call it
    // again without end.
    return zt::SecondToTime(seconds);
}

}  // namespace zt

namespace zt {

// ---- Offer grants ----

void AdsControl::CloseOpenWindow() {
    if (GameMaster* gm = Master())
        if (WindowSwitch* bar = gm->windowSetButton.Get()) bar->Close();
}

// Unlike PushBoosts, this leaves the ad contributions as they are, since a purchase changes saved
// flags and not the timed boosts.
void AdsControl::UpdateBuffs() {
    if (GameMaster* gm = Master())
        if (BuffControl* buffs = gm->buffControl.Get()) buffs->UpdateBuff();
}

// Shared by both packs, which differ only in their own flag and in the fourfold boost.
void AdsControl::GrantPack(const SaveKey<int>& packKey, bool quadruple) {
    PrefStore& p = Prefs();
    p.Set(packKey, 1);
    Show(autoRunAdsPanel, false);
    CloseOpenWindow();
    // AdMediationControl reads this key, so interstitials stop from here on. A banner already on
    // screen does not follow the key and has to be taken down separately.
    p.Set(keys::RemoveAds, 1);
    if (GameMaster* gm = Master())
        if (AdMediation* net = gm->maxAds.Get()) net->HideBanner();
    p.Set(keys::AutorunUnlocked, 1);
    // The offer's button goes, and the toggle that shares its place shows: autorun is owned now.
    ShowAutorunOffer(false);
    // Written before UpdateBuffs, so the refresh comes after the purchase is stored.
    if (quadruple) p.Set(keys::X4Boost, 1);
    UpdateBuffs();
    if (GameMaster* gm = Master()) gm->AutoRunTurnOn(true);
    // The boost's remaining seconds stay saved as they were; autorun no longer needs them.
    StopRoutine(autoRunCor);
    // The stopped sequence no longer reaches its own closing steps, so its time bar is hidden
    // here.
    if (Image* fill = autoRunFillTime.Get()) fill->gameObject().SetActive(false);
}

void AdsControl::Buy_Starter_Pack() { GrantPack(keys::StarterPack, false); }

void AdsControl::Buy_Diamond_Pack() { GrantPack(keys::DiamondPack, true); }

// Sets no flag, so each call pays the number again.
void AdsControl::BuyDiamond(int number) {
    if (GameMaster* gm = Master()) gm->Reward(number);
    CloseOpenWindow();
    UpdateBuffs();
}

// One flag records the purchase and the other the boost; both are stored by the time the buffs are
// refreshed.
void AdsControl::Buy_Silver_Boost() {
    PrefStore& p = Prefs();
    p.Set(keys::SilverBoost, 1);
    CloseOpenWindow();
    p.Set(keys::X2Boost, 1);
    UpdateBuffs();
}

// Follows the same steps with its own two flags. Neither boost clears the other's, so both can be
// set together.
void AdsControl::Buy_Gold_Boost() {
    PrefStore& p = Prefs();
    p.Set(keys::GoldBoost, 1);
    CloseOpenWindow();
    p.Set(keys::X3Boost, 1);
    UpdateBuffs();
}

}  // namespace zt
