#pragma once
// Turns a watched rewarded ad into its reward and runs the timed boosts: double gold, double
// experience, autorun, x4-all, x3-all, the diamond button's cool-down and the timer reward's
// countdown. Seconds left of the boosts are saved, so a restart resumes them where they
// stopped. The boosts multiply nothing themselves: the buff control reads their contributions.
#include <string>

#include "core/RewardedAds.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/Routine.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/engine/Template.hpp"
#include "platform/engine/Text.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class BuffControl;
class GameMaster;
class PrefStore;
template <typename T>
struct SaveKey;

class AdsControl : public RewardedAds {
    ZT_COMPONENT(AdsControl)
    ZT_SCENE_WIDE(AdsControl)
public:
    static AdsControl* myInstance(Engine& engine);

    // Contributions to the multipliers: the running value while the boost runs, else 0.
    int buffGoldAds = 0;   // 2
    int buffExpAds = 0;    // 2
    int buffAll = 0;       // 4
    int buffAllAlter = 0;  // 3

    Ref<SceneObject> autoRunAdsButton;  // offers autorun for an ad
    Ref<SceneObject> autoRunAdsPanel;   // the offer, in the autorun toggle's place
    std::string prefUnlock;             // key reward index 7 sets to 1; the asker fills it in
    // Countdown labels; each label's parent is its container, shown while the countdown runs.
    Ref<Text> goldBuffTime, expBuffTime, diamondReceiveTime;
    Ref<Image> autoRunFillTime;
    // The last sequence of each kind started; stays after the sequence ends, empty when the
    // start had nothing to run. A new start of the same kind stops the running one.
    RoutineHandle goldBuffCor, expBuffCor, autoRunCor, diamondReceiveCor;
    // The all-boosts keep a handle too: a second grant stops the older sequence, whose
    // remainder is already in the new total, so the first to end cannot zero the other.
    RoutineHandle x4AllCor, x3AllCor;
    Ref<Button> goldBuffButton, expBuffButton, diamondReceiveButton;
    Ref<Text> rewardTimerText;
    Ref<SceneObject> receiveRewardTimerButton;  // hidden for good once all timer rewards are taken
    Template rewardTimerPanel;                  // the timer reward window; empty until it is built
    Ref<SceneObject> rewardReceiveText;         // the ready label, in the countdown's place

    void Start() override;

    void CallShowRewardAds(int index) override;
    // The ad network reports the reward of the last requested video as earned.
    void ReceiveRewardFromAds();
    void CallAutorun(float time);
    void CallX2(float time);
    void ReceiceWeekend();
    void ReceiceWeekendAlter();
    void CheckAdsBefore();
    void ReceiveRewardTimer();
    void OpenRewardTimerWindow();
    bool HoldsTimerHandles() const override;
    // The gold reward index 8 pays now (the notices show the same figure); 0 without a
    // treadmill row for "PVE Rival Stage".
    int AdGoldReward() const;

    // Offer grants, shared by the shop and the sale windows. Each sets its flags to 1, so a
    // repeated grant changes nothing but the diamonds of BuyDiamond.
    void Buy_Starter_Pack();
    void Buy_Diamond_Pack();
    void BuyDiamond(int number);
    void Buy_Silver_Boost();
    void Buy_Gold_Boost();

    Routine BuffGold_AdsTimer(float time);
    Routine BuffExp_AdsTimer(float time);
    Routine BuffX4All_Timer(float time);
    Routine BuffX3All_Timer(float time);
    Routine Autorun_AdsTimer(float time);
    Routine ReceiveDiamond_AdsTimer(float time);
    Routine RewardTimerCounting();

    // What tells the four multiplier boosts apart (the constants are in the source file).
    struct BoostShape;

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, buffGoldAds);
        ZT_FIELD(b, buffExpAds);
        ZT_FIELD(b, buffAll);
        ZT_FIELD(b, buffAllAlter);
        ZT_FIELD(b, autoRunAdsButton);
        ZT_FIELD(b, autoRunAdsPanel);
        ZT_FIELD(b, prefUnlock);
        ZT_FIELD(b, goldBuffTime);
        ZT_FIELD(b, expBuffTime);
        ZT_FIELD(b, diamondReceiveTime);
        ZT_FIELD(b, autoRunFillTime);
        ZT_FIELD(b, goldBuffButton);
        ZT_FIELD(b, expBuffButton);
        ZT_FIELD(b, diamondReceiveButton);
        ZT_FIELD(b, rewardTimerText);
        ZT_FIELD(b, receiveRewardTimerButton);
        ZT_FIELD_OPTIONAL(b, rewardTimerPanel);  // comes with the timer reward window
        ZT_FIELD(b, rewardReceiveText);
        ZT_OP(b, CallShowRewardAds);
        ZT_OP(b, ReceiveRewardFromAds);
        ZT_OP(b, CallAutorun);
        ZT_OP(b, CallX2);
        ZT_OP(b, ReceiceWeekend);
        ZT_OP(b, ReceiceWeekendAlter);
        ZT_OP(b, CheckAdsBefore);
        ZT_OP(b, ReceiveRewardTimer);
        ZT_OP(b, OpenRewardTimerWindow);
        ZT_OP(b, Buy_Starter_Pack);
        ZT_OP(b, Buy_Diamond_Pack);
        ZT_OP(b, BuyDiamond);
        ZT_OP(b, Buy_Silver_Boost);
        ZT_OP(b, Buy_Gold_Boost);
    }

private:
    int rewardIndex = 0;       // cleared once granted
    bool rewardAsked_ = false;  // a repeated reward report without a new request pays nothing
    std::string receiverKey_;   // the asking card's watched-ads key, for when the card is gone
    RoutineHandle rewardTimerCor_;

    Routine MultiplierTimer(const BoostShape& shape, float time);
    RoutineHandle Launch(RoutineHandle& handle, Routine routine);
    void PushBoosts();
    GameMaster* Master() const;
    PrefStore& Prefs() const;
    void ShowAutorunOffer(bool offer);
    void AutorunOwnedState();
    std::string SecondToTime(int seconds) const;
    void CloseOpenWindow();
    void UpdateBuffs();
    void GrantPack(const SaveKey<int>& packKey, bool quadruple);
};

}  // namespace zt
