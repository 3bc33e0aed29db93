#pragma once
// The game's only contact with the ad network and the consent framework: settles consent,
// initialises the network once, paces interstitials with a 30-second pause, shows rewarded
// videos and hands their rewards to the rewarded-ad flow, keeps the banner, forwards the app's
// pause state and reports each impression's revenue to analytics and attribution.
#include <optional>
#include <string>

#include "core/AdMediation.hpp"
#include "platform/ad_mediation/AdMediationService.hpp"
#include "platform/consent/ConsentService.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class AdMediationControl : public AdMediation {
    ZT_COMPONENT(AdMediationControl)
public:
    // The pause between interstitials, in seconds.
    static constexpr int kInterPause = 30;
    // The "ad_platform" code of impressions and the attribution source of their revenue.
    static constexpr const char* kAdPlatform = "HN";
    static constexpr const char* kAttributionSource = "house_network";

    // Development builds send the consent request with a debug geography and this device as a
    // test device; a player's build sends neither.
    bool developmentBuild = false;

    void Start() override;

    // AdMediation
    void CallRewardVideo() override;
    void ResetTimeDelayAds() override;
    void ResetTimeDelayAds(int time) override;
    void CheckAndShowInter() override;
    void LevelShowCMP() override;
    void HideBanner() override;
    void ShowBanner() override;

    void CallBanner(bool isOpen);
    void StartCMP();
    bool isCMPConsent() const;
    std::string GetID() const;
    void ResetCMP();
    void OnConsentInfoUpdated(std::optional<ConsentError> consentError);
    void InitAds();
    void TimeCount();
    void CallInterstitial();
    void OnApplicationPause(bool isPaused);
    void OnAdEvent(const AdEvent& event);
    void TrackAdRevenueToAnalytics(const ImpressionData& impressionData);
    void TrackAdRevenue(const ImpressionData& impressionData);

    // Whether an additional-consent list names provider 2878 as one of its ids.
    static bool ConsentListHasProvider(const std::string& addtlConsent);

    int timeInterAdsNow() const { return timeInterAds; }
    bool adsLoaded() const { return isLoadAds; }

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, developmentBuild);
        ZT_FIELD(b, isLoadAds);
        ZT_FIELD(b, timeInterAds);
        ZT_OP(b, CallRewardVideo);
        ZT_OP_AS(b, ResetTimeDelayAds, void());
        ZT_OP(b, CheckAndShowInter);
        ZT_OP(b, LevelShowCMP);
        ZT_OP(b, HideBanner);
        ZT_OP(b, ShowBanner);
        ZT_OP(b, CallBanner);
        ZT_OP(b, CallInterstitial);
    }

private:
    AdMediationService& Network() const;
    ConsentService* Consent() const;
    bool RemoveAds() const;
    void FireEvent(const std::string& name);

    std::string deviceIDTest2;
    bool isLoadAds = false;
    int timeInterAds = kInterPause;
};

}  // namespace zt
