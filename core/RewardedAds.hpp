#pragma once
// The rewarded-ad flow as the item cards see it. The ads feature sits above the run loop and
// implements RewardedAds; a card that asks for an ad registers itself as the receiver, and
// the flow calls it back once the ad has paid out.
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/engine/Ref.hpp"

namespace zt {

class RewardedAdReceiver : public Component {
public:
    // One more paid ad towards unlocking the card's item.
    virtual void AddWatchsAdsValue() = 0;
    // The saved key counting the item's watched ads, kept by the flow when the card asks, so
    // an ad that pays out after the card has gone still counts.
    virtual std::string AdsUnlockKey() const { return {}; }
};

class RewardedAds : public Component {
public:
    // The card that asked for reward index 6; unset once it is gone.
    Ref<RewardedAdReceiver> itemCollectionReceiving;
    virtual void CallShowRewardAds(int index) = 0;
    // True once the double-gold, double-experience and diamond timers have each been started
    // with something to run; the hub's ad-rewards dot shows until then.
    virtual bool HoldsTimerHandles() const { return false; }
};

}  // namespace zt
