/*
 * Settles consent before starting the ad network. Start leads to StartCMP, which either finds the
 * provider in the stored consent string and goes straight to InitAds, or asks through the consent
 * framework and reaches InitAds from its callbacks. InitAds does its work once, guarded by
 * isLoadAds: it hooks up the listener, requests the first ads and starts a one-second tick. From
 * then on timeInterAds, shared by the tick, the pacing calls and the event handler, decides when
 * an interstitial may show. Network events return through OnAdEvent, which turns them into
 * analytics events, payouts, reloads and revenue reports.
 */
#include "ads/AdMediationControl.hpp"

#include <cstdio>
#include <limits>

#include "ads/AdsControl.hpp"
#include "core/AnalysticsControl.hpp"
#include "core/GameMaster.hpp"
#include "core/SaveKeys.hpp"
#include "platform/analytics/AnalyticsService.hpp"
#include "platform/attribution/AttributionService.hpp"
#include "platform/consent/SharedPreferences.hpp"
#include "platform/device/DeviceId.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace zt {
namespace {

constexpr const char* kHandlerPrefix = "ad network: ";

// Nine significant digits are enough to tell any two floats apart, so a narrowed amount is visible
// in the log: 0.1 prints as 0.1, the same value passed through float as 0.100000001.
std::string Number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

}  // namespace

bool AdMediationControl::ConsentListHasProvider(const std::string& addtlConsent) {
    // "2~1.35.2878~dv.9" lists the consented providers between the first two '~'; a bare list
    // ("2878", "35.2878") is read whole. Ids are compared whole: 12878 is another provider.
    std::string list = addtlConsent;
    if (const size_t first = addtlConsent.find('~'); first != std::string::npos) {
        const size_t second = addtlConsent.find('~', first + 1);
        // In "2~1.35.2878~dv.9" the marks stand at 1 and 11, so this takes 9 characters from 2:
        // "1.35.2878". With a single '~' everything after it is the list.
        list = addtlConsent.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    }
    size_t start = 0;
    // The last id ends at list.size(), which moves start one past it and ends the loop. An empty
    // list is one pass over an empty id, which does not match, so the result is false.
    while (start <= list.size()) {
        size_t end = list.find('.', start);
        if (end == std::string::npos) end = list.size();
        if (list.compare(start, end - start, "2878") == 0 && end - start == 4) return true;
        start = end + 1;
    }
    return false;
}

// Returns a reference, so callers have no null to test. Entry points that may run without a
// network, such as CallRewardVideo and CallBanner, ask with Find instead.
AdMediationService& AdMediationControl::Network() const { return engine().Require<AdMediationService>(); }

ConsentService* AdMediationControl::Consent() const { return engine().Find<ConsentService>(); }

// Without a preference store the answer is false and ads stay on.
bool AdMediationControl::RemoveAds() const {
    PrefStore* p = engine().Find<PrefStore>();
    return p && p->Get(keys::RemoveAds) == 1;
}

void AdMediationControl::FireEvent(const std::string& name) {
    GameMaster* gm = GameMaster::myInstance(engine());
    if (AnalysticsControl* a = gm ? gm->analystics.Get() : nullptr) a->FireEvent(name);
}

void AdMediationControl::Start() {
    // Copied first because ResetCMP, which StartCMP may reach, lists this id as a test device in
    // development builds.
    if (const DeviceId* device = engine().Find<DeviceId>()) deviceIDTest2 = device->UniqueIdentifier();
    if (!engine().Find<AdMediationService>()) {
        LogError("No ad network: ads stay off for this run");
        // Leaving here keeps isLoadAds false, and the interstitial and rewarded calls check that
        // flag before they show anything.
        return;
    }
    StartCMP();
}

void AdMediationControl::StartCMP() {
    if (isCMPConsent()) {
        Network().SetConsent(true);
        InitAds();
    } else {
        // Refusal stands until an answer arrives: the error paths of the consent callbacks go on
        // to InitAds without changing it.
        Network().SetConsent(false);
        ResetCMP();
    }
}

std::string AdMediationControl::GetID() const {
    const SharedPreferences* prefs = engine().Find<SharedPreferences>();
    return prefs ? prefs->GetString(kAdditionalConsentKey, "") : std::string();
}

bool AdMediationControl::isCMPConsent() const {
    // Without a consent framework (a platform that does not ask) the check passes.
    if (!Consent()) return true;
    return ConsentListHasProvider(GetID());
}

void AdMediationControl::ResetCMP() {
    ConsentService* consent = Consent();
    // This return starts no ads, but StartCMP does not run into it: isCMPConsent already passes
    // when there is no framework.
    if (!consent) return;
    consent->Reset();
    ConsentRequest request;
    request.tagForUnderAgeOfConsent = false;
    if (developmentBuild) {
        request.debugGeography = DebugGeography::Eea;
        request.testDeviceIds.push_back(deviceIDTest2);
    }
    // The answer may come after this component is gone; the Ref then yields null and the callback
    // does nothing.
    Ref<AdMediationControl> self = this;
    consent->RequestInfoUpdate(request, [self](std::optional<ConsentError> error) {
        if (AdMediationControl* c = self.Get()) c->OnConsentInfoUpdated(std::move(error));
    });
}

// Each path here that does not open the form still ends in InitAds, so a failed update delays ads
// but does not block them.
void AdMediationControl::OnConsentInfoUpdated(std::optional<ConsentError> consentError) {
    if (consentError) {
        LogError("Consent update failed: " + std::to_string(consentError->code) + " " + consentError->message);
        InitAds();
        return;
    }
    ConsentService* consent = Consent();
    if (!consent) {
        InitAds();
        return;
    }
    Ref<AdMediationControl> self = this;
    consent->LoadAndShowFormIfRequired([self](std::optional<ConsentError> formError) {
        AdMediationControl* c = self.Get();
        if (!c) return;
        if (formError) {
            c->LogError("Consent form failed: " + std::to_string(formError->code) + " " + formError->message);
        } else {
            const ConsentService* cs = c->Consent();
            const bool check = c->isCMPConsent();
            // All three must hold. If the framework allows requests but the stored list is
            // "2~1.35~dv.9", the provider is missing and the network is told false.
            const bool given = cs && cs->CanRequestAds() && check;
            if (given) {
                c->Log(std::string("Bool Check String:") + (check ? "True" : "False"));
                c->LogError("CMP: START 03");
            }
            c->Network().SetConsent(given);
        }
        // On the first run the consent value is set before the network initialises. When
        // LevelShowCMP asked again later, InitAds returns at once and the consent value is all
        // that changes.
        c->InitAds();
    });
}

void AdMediationControl::LevelShowCMP() {
    // The network is checked first because the form's callback uses Network(). Once the provider
    // is in the list, players are not asked again.
    if (engine().Find<AdMediationService>() && !isCMPConsent()) ResetCMP();
}

void AdMediationControl::InitAds() {
    if (isLoadAds) return;
    // Set before any network call, so a second consent callback cannot register the listener or
    // start the tick twice. It means initialisation has begun, not that an ad is ready.
    isLoadAds = true;
    AdMediationService& n = Network();
    // Held weakly: events still queued when the scene goes are dropped.
    Ref<AdMediationControl> self = this;
    // Registered before Init and the loads, so their first events already have a receiver.
    n.SetListener([self](const AdEvent& e) {
        if (AdMediationControl* c = self.Get()) c->OnAdEvent(e);
    });
    n.ValidateIntegration();
    Log("Ad network plug-in version " + n.PluginVersion());
    const AdSettings* settings = engine().Find<AdSettings>();
    n.Init(settings ? settings->appKey : AdSettings().appKey);
    // Bought ad removal skips the banner here. The interstitial is still loaded, but
    // CheckAndShowInter refuses to show it; rewarded videos stay available.
    if (!RemoveAds()) CallBanner(true);
    n.LoadInterstitial();
    n.LoadRewardedVideo();
    timeInterAds = kInterPause;
    Repeat(1.0f, 1.0f, [this] { TimeCount(); });
}

void AdMediationControl::TimeCount() {
    // The count runs on below zero while no interstitial shows. It stops at the smallest int
    // because going past it would be signed overflow.
    if (timeInterAds > std::numeric_limits<int>::min()) --timeInterAds;
}

void AdMediationControl::ResetTimeDelayAds() { timeInterAds = kInterPause; }

// A negative time lets the next CheckAndShowInter through at once; 0 still needs one more tick.
void AdMediationControl::ResetTimeDelayAds(int time) { timeInterAds = time; }

// Shows the video and grants nothing: the reward comes back later as RewardedVideoRewarded in
// OnAdEvent.
void AdMediationControl::CallRewardVideo() {
    AdMediationService* n = engine().Find<AdMediationService>();
    if (n && isLoadAds && n->IsRewardedVideoAvailable()) {
        n->ShowRewardedVideo();
        return;
    }
    Log("No rewarded video available");
}

void AdMediationControl::CheckAndShowInter() {
    if (RemoveAds() || !isLoadAds) return;
    // Strictly below zero: from 30 the count reaches 0 after 30 ticks and -1 after 31, the first
    // value that shows an ad. Until then the call is used to get one loaded.
    if (timeInterAds < 0) {
        Log("Show InterAds");
        CallInterstitial();
    } else if (!Network().IsInterstitialReady()) {
        Network().LoadInterstitial();
    }
}

// Checks neither the pause nor ad removal; CheckAndShowInter does that before calling. If nothing
// is ready the count stays as it is, so the next check can try again without a new 30-second wait.
void AdMediationControl::CallInterstitial() {
    if (!isLoadAds) return;
    AdMediationService& n = Network();
    if (n.IsInterstitialReady()) {
        n.ShowInterstitial();
        timeInterAds = kInterPause;
    } else {
        n.LoadInterstitial();
        Log("No interstitial ready");
    }
}

// Closing destroys the banner, so opening it again has to load one.
void AdMediationControl::CallBanner(bool isOpen) {
    AdMediationService* n = engine().Find<AdMediationService>();
    if (!n) return;
    if (isOpen)
        n->LoadBanner();
    else
        n->DestroyBanner();
}

void AdMediationControl::HideBanner() { CallBanner(false); }

void AdMediationControl::ShowBanner() { CallBanner(true); }

void AdMediationControl::OnApplicationPause(bool isPaused) {
    Log(std::string("OnApplicationPause ") + (isPaused ? "true" : "false"));
    if (AdMediationService* n = engine().Find<AdMediationService>()) n->OnApplicationPause(isPaused);
}

// Logs the event with just the fields it carries, then acts on its kind. Kinds that reach the
// default branch are only logged.
void AdMediationControl::OnAdEvent(const AdEvent& e) {
    std::string line = std::string(kHandlerPrefix) + AdEventName(e.kind);
    if (!e.adInfo.empty()) line += " adInfo: " + e.adInfo;
    if (!e.rewardName.empty()) line += " reward: " + e.rewardName + " " + std::to_string(e.rewardAmount);
    if (e.errorCode != 0) line += " error: " + std::to_string(e.errorCode) + " " + e.errorDescription;
    if (e.kind == AdEventKind::RewardedVideoAvailabilityChanged) line += e.available ? " available" : " unavailable";
    engine().log().Debug(line);
    switch (e.kind) {
        case AdEventKind::RewardedVideoStarted:
            FireEvent("ADS_REWARD_CLICK_HINT");
            break;
        case AdEventKind::RewardedVideoRewarded:
            // AdsControl pays by the index it remembered from its own request; the event's reward
            // name and amount go no further than the log.
            if (AdsControl* ads = AdsControl::myInstance(engine()))
                ads->ReceiveRewardFromAds();
            else
                LogError("A rewarded video paid out with no rewarded-ad flow in the scene");
            break;
        case AdEventKind::InterstitialReady:
            FireEvent("REQUEST_ADS_SUCCESS");
            break;
        case AdEventKind::InterstitialLoadFailed:
            // Failures while the network is unreachable are kept out of the analytics count.
            if (Network().NetworkReachable()) FireEvent("REQUEST_ADS_FAILED");
            break;
        case AdEventKind::InterstitialShowSucceeded:
            FireEvent("SHOW_INTER_SUCCESS");
            break;
        case AdEventKind::InterstitialShowFailed:
            FireEvent("SHOW_INTER_FAIL");
            break;
        case AdEventKind::InterstitialClosed:
            // The pause was already restarted when the ad was shown; restarting it at closing
            // keeps the viewing time from using it up.
            timeInterAds = kInterPause;
            Network().LoadInterstitial();
            break;
        case AdEventKind::ImpressionDataReady:
            // Revenue is optional and is dereferenced for the log below, so it is tested before
            // anything is reported.
            if (!e.impression.revenue) {
                Log("Impression without revenue: " + e.impression.adUnit);
                break;
            }
            TrackAdRevenueToAnalytics(e.impression);
            TrackAdRevenue(e.impression);
            Log("Impression: " + e.impression.adNetwork + " " + e.impression.adUnit + " " + e.impression.placement +
                " " + Number(*e.impression.revenue));
            break;
        default:
            break;
    }
}

void AdMediationControl::TrackAdRevenueToAnalytics(const ImpressionData& impressionData) {
    if (!impressionData.revenue) return;
    AnalyticsService* service = engine().Find<AnalyticsService>();
    if (!service) return;
    // Narrowed to single precision as the analytics parameter is, so both services get one amount.
    const double value = static_cast<double>(static_cast<float>(*impressionData.revenue));
    service->LogEvent("ad_impression", {{"ad_platform", std::string(kAdPlatform)},
                                        {"ad_source", impressionData.adNetwork},
                                        {"ad_unit_name", impressionData.adUnit},
                                        {"ad_format", impressionData.placement},
                                        {"value", value},
                                        {"currency", std::string("USD")}});
}

void AdMediationControl::TrackAdRevenue(const ImpressionData& impressionData) {
    if (!impressionData.revenue) return;
    AttributionService* service = engine().Find<AttributionService>();
    // The network reports USD per impression already: the same amount analytics gets.
    const double value = static_cast<double>(static_cast<float>(*impressionData.revenue));
    // Logs the amount before and after narrowing, and does so even when there is no attribution
    // service to send it to.
    LogError("Ad revenue " + Number(*impressionData.revenue) + " USD, reported " + Number(value) + " USD");
    if (service) service->TrackAdRevenue(kAttributionSource, value, "USD");
}

}  // namespace zt
