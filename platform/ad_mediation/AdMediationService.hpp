#pragma once
// The ad mediation network: rewarded videos, interstitials, a banner, the app's pause state
// and impression data. Calls are made on the main thread; events are never delivered inline:
// they go through the poster the implementation was given, which the game drains on the main
// thread before game code runs.
#include <functional>
#include <optional>
#include <string>

namespace zt {

enum class AdEventKind {
    SdkInitialized,
    RewardedVideoAvailabilityChanged,  // `available` says which way
    RewardedVideoOpened,
    RewardedVideoStarted,
    RewardedVideoEnded,
    RewardedVideoRewarded,  // watched to the end: the placement's reward
    RewardedVideoClosed,
    RewardedVideoShowFailed,
    RewardedVideoClicked,
    InterstitialReady,
    InterstitialLoadFailed,
    InterstitialOpened,
    InterstitialShowSucceeded,
    InterstitialShowFailed,
    InterstitialClicked,
    InterstitialClosed,
    BannerLoaded,
    BannerLoadFailed,
    ImpressionDataReady,
};

// What a shown ad earned, as the network reports it.
struct ImpressionData {
    std::string adNetwork;
    std::string adUnit;       // "rewarded_video", "interstitial", "banner"
    std::string placement;
    std::optional<double> revenue;  // USD for this one impression; absent when unknown
};

struct AdEvent {
    AdEventKind kind = AdEventKind::SdkInitialized;
    bool available = false;        // availability changed
    std::string adInfo;            // the network's description of the ad
    std::string rewardName;        // rewarded
    int rewardAmount = 0;
    int errorCode = 0;             // load / show failures
    std::string errorDescription;
    ImpressionData impression;     // impression data ready
};

const char* AdEventName(AdEventKind kind);

// A full-screen ad while it is on screen, for the host to draw.
struct AdScreen {
    bool rewarded = false;     // a rewarded video; else an interstitial
    float secondsLeft = 0;     // until a rewarded video has paid, or an interstitial may close
    bool earned = false;       // the rewarded video was watched to the end
};

class AdMediationService {
public:
    using Poster = std::function<void(std::function<void()>)>;
    using Listener = std::function<void(const AdEvent&)>;

    virtual ~AdMediationService() = default;

    // One listener; events posted after it is replaced or cleared go to the new one.
    virtual void SetListener(Listener listener) = 0;
    virtual void SetConsent(bool consent) = 0;
    virtual void ValidateIntegration() = 0;
    virtual std::string PluginVersion() const = 0;
    // The application key is passed through, never logged.
    virtual void Init(const std::string& appKey) = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    virtual void LoadRewardedVideo() = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;

    // A standard-size banner at the bottom of the screen.
    virtual void LoadBanner() = 0;
    virtual void DestroyBanner() = 0;

    // The app went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool paused) = 0;
    // Whether the device can reach the network.
    virtual bool NetworkReachable() const = 0;

    // What the desktop draws: the ad on screen, the banner, and the player's close control.
    // A network that draws nothing itself keeps the defaults.
    virtual std::optional<AdScreen> Showing() const { return std::nullopt; }
    virtual bool BannerShown() const { return false; }
    virtual void CloseShowing() {}
    // Moves the network's own clock (loads, countdowns) by real seconds; the host calls it
    // every frame with the unscaled frame time.
    virtual void Advance(double /*seconds*/) {}
};

// The application key: ZOOMTAIL_AD_APP_KEY, or the default when unset or empty.
struct AdSettings {
    static constexpr const char* kDefaultAppKey = "4c0a7e2b3";
    std::string appKey = kDefaultAppKey;
    static AdSettings FromEnvironment();
};

}  // namespace zt
