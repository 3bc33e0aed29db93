#pragma once
// The ad network as the run loop and the features see it: rewarded videos, the interstitial
// pause, the banner and a second consent request. The ads feature implements it and the game
// master holds it as `maxAds`.
#include "platform/engine/Component.hpp"

namespace zt {

class AdMediation : public Component {
public:
    // Shows a rewarded video when one is available; otherwise only logs.
    virtual void CallRewardVideo() = 0;
    // Sets the interstitial pause back to 30 seconds, or to `time`.
    virtual void ResetTimeDelayAds() = 0;
    virtual void ResetTimeDelayAds(int time) = 0;
    // An occasion for an interstitial: shown once the pause has run out and one is ready.
    virtual void CheckAndShowInter() = 0;
    // Asks for consent again while the stored answer does not allow ads.
    virtual void LevelShowCMP() = 0;
    virtual void HideBanner() = 0;
    virtual void ShowBanner() = 0;
};

}  // namespace zt
