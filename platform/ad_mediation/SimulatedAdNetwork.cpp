/*
 * Plays an ad network with timers that move only in Advance. A load call marks a slot as pending,
 * Advance counts it down and makes it ready, and a show call uses up the ready slot and fills
 * showing_, the one ad on screen. Advance then runs that ad's countdown, and EndShow clears it,
 * either from there, from CloseShowing or straight from a scripted show. Each step is reported
 * through Emit, which queues the event, so a listener runs only when the poster runs its task.
 */
#include "platform/ad_mediation/SimulatedAdNetwork.hpp"

#include <utility>

namespace zt {

// The seed fixes the revenue sequence, so a run that makes the same calls with the same standard
// library repeats its figures.
SimulatedAdNetwork::SimulatedAdNetwork(Poster postToMainThread, uint32_t seed)
    : post_(std::move(postToMainThread)), random_(seed) {}

void SimulatedAdNetwork::SetListener(Listener listener) { *listener_ = std::move(listener); }

void SimulatedAdNetwork::Emit(AdEvent e) {
    // The listener is read when the event runs, so one replaced in between gets it.
    std::weak_ptr<Listener> weak = listener_;
    // The weak pointer lets a task outlive the network: once the listener object is gone, the
    // event is dropped.
    post_([weak, e = std::move(e)] {
        if (auto l = weak.lock(); l && *l) (*l)(e);
    });
}

void SimulatedAdNetwork::SetConsent(bool consent) { consent_ = consent; }

void SimulatedAdNetwork::Init(const std::string& /*appKey*/) {
    // A repeated Init is ignored, so SdkInitialized is posted at most once.
    if (initialised_) return;
    initialised_ = true;
    Emit({AdEventKind::SdkInitialized});
}

void SimulatedAdNetwork::LoadInterstitial() {
    // A load that is running or finished is kept, so asking again neither restarts the countdown
    // nor brings a second ready event.
    if (inter_.ready || inter_.pending) return;
    inter_.pending = true;
    inter_.left = kInterLoadSeconds;
}

bool SimulatedAdNetwork::IsInterstitialReady() const { return inter_.ready && !showing_; }

void SimulatedAdNetwork::ShowInterstitial() {
    // This also fails while another ad is on screen, even with an interstitial loaded, and then
    // the loaded one is kept.
    if (!IsInterstitialReady()) {
        AdEvent e{AdEventKind::InterstitialShowFailed};
        e.errorCode = 509;
        e.errorDescription = "no interstitial loaded";
        Emit(std::move(e));
        return;
    }
    inter_.ready = false;
    showing_ = AdScreen{false, kInterSeconds, false};
    Emit({AdEventKind::InterstitialOpened});
    Emit({AdEventKind::InterstitialShowSucceeded});
    Impression("interstitial", 0.004, 0.012);
}

void SimulatedAdNetwork::LoadRewardedVideo() {
    if (rewarded_.ready || rewarded_.pending) return;
    rewarded_.pending = true;
    rewarded_.left = kRewardedLoadSeconds;
}

bool SimulatedAdNetwork::IsRewardedVideoAvailable() const {
    if (showing_) return false;
    if (next_ == NextRewarded::Unavailable) {
        // A const query that leaves a mark: it records that the scripted refusal was given. The
        // refusal stays in force until the next Advance clears it, so several queries within one
        // frame agree. While an ad is showing, the earlier return leaves the script unused.
        unavailableAnswered_ = true;
        return false;
    }
    return rewarded_.ready;
}

void SimulatedAdNetwork::ShowRewardedVideo() {
    if (!IsRewardedVideoAvailable()) {
        AdEvent e{AdEventKind::RewardedVideoShowFailed};
        e.errorCode = 1023;
        e.errorDescription = "no rewarded video available";
        Emit(std::move(e));
        return;
    }
    rewarded_.ready = false;
    // The script is copied for this show before next_ goes back to Player, so it governs one video
    // and a script set during the show applies to the following one.
    showingHow_ = next_;
    next_ = NextRewarded::Player;
    showing_ = AdScreen{true, kRewardedSeconds, false};
    AdEvent unavailable{AdEventKind::RewardedVideoAvailabilityChanged};
    unavailable.available = false;
    Emit(std::move(unavailable));
    Emit({AdEventKind::RewardedVideoOpened});
    Emit({AdEventKind::RewardedVideoStarted});
    Impression("rewarded_video", 0.008, 0.030);
    // A scripted close happens within this call, before any countdown, so RewardedVideoClosed
    // follows the impression with no Ended or Rewarded event.
    if (showingHow_ == NextRewarded::Close) EndShow(true);
}

void SimulatedAdNetwork::LoadBanner() {
    if (bannerShown_ || banner_.pending) return;
    banner_.pending = true;
    banner_.left = kBannerLoadSeconds;
}

void SimulatedAdNetwork::DestroyBanner() {
    // Resetting the slot also cancels a load in progress, so no BannerLoaded follows from it.
    banner_ = {};
    bannerShown_ = false;
}

void SimulatedAdNetwork::OnApplicationPause(bool paused) { appPaused_ = paused; }

std::optional<AdScreen> SimulatedAdNetwork::Showing() const { return showing_; }

void SimulatedAdNetwork::CloseShowing() {
    if (showing_) EndShow(true);
}

void SimulatedAdNetwork::SetNextRewarded(NextRewarded how) {
    next_ = how;
    // Without this reset, a refusal answered earlier could use up a newly set Unavailable before
    // anyone asked.
    unavailableAnswered_ = false;
}

void SimulatedAdNetwork::Impression(const char* unit, double low, double high) {
    AdEvent e{AdEventKind::ImpressionDataReady};
    e.impression.adNetwork = "house";
    e.impression.adUnit = unit;
    e.impression.placement = "DefaultPlacement";
    e.impression.revenue = std::uniform_real_distribution<double>(low, high)(random_);
    Emit(std::move(e));
}

void SimulatedAdNetwork::EndShow(bool /*closedByPlayer*/) {
    // Read before showing_ is cleared, because the kind of ad decides which close event is sent.
    const bool rewarded = showing_ && showing_->rewarded;
    showing_.reset();
    if (rewarded) {
        Emit({AdEventKind::RewardedVideoClosed});
        LoadRewardedVideo();  // the next one loads after every show
    } else {
        AdEvent closed{AdEventKind::InterstitialClosed};
        closed.adInfo = "house interstitial";
        Emit(std::move(closed));
    }
}

// Loads are counted before the ad on screen, so a reload started by EndShow in this call keeps its
// full time. With a scripted Earn and one step of 7 seconds, the 5-second video pays and closes,
// and the next load still has 2 seconds left.
void SimulatedAdNetwork::Advance(double seconds) {
    // A negative step would lengthen the countdowns.
    if (seconds < 0) seconds = 0;
    // The subtraction runs only while a load is pending. From 2.0, steps of 0.5 make the video
    // ready on the fourth call.
    if (rewarded_.pending && (rewarded_.left -= seconds) <= 0) {
        rewarded_.pending = false;
        rewarded_.ready = true;
        AdEvent e{AdEventKind::RewardedVideoAvailabilityChanged};
        e.available = true;
        Emit(std::move(e));
    }
    if (inter_.pending && (inter_.left -= seconds) <= 0) {
        inter_.pending = false;
        // A failed load leaves the slot neither pending nor ready, so a new LoadInterstitial can
        // start over.
        if (interFails_) {
            AdEvent e{AdEventKind::InterstitialLoadFailed};
            e.errorCode = 509;
            e.errorDescription = "no fill";
            Emit(std::move(e));
        } else {
            inter_.ready = true;
            Emit({AdEventKind::InterstitialReady});
        }
    }
    if (banner_.pending && (banner_.left -= seconds) <= 0) {
        banner_.pending = false;
        bannerShown_ = true;
        Emit({AdEventKind::BannerLoaded});
        Impression("banner", 0.0002, 0.0008);
    }
    // Unavailable holds for one request; then the network loads as usual again.
    if (next_ == NextRewarded::Unavailable && unavailableAnswered_) {
        next_ = NextRewarded::Player;
        unavailableAnswered_ = false;
    }
    if (!showing_) return;
    const float before = showing_->secondsLeft;
    showing_->secondsLeft = static_cast<float>(static_cast<double>(before) - seconds);
    if (showing_->secondsLeft > 0) return;
    showing_->secondsLeft = 0;
    // An ad left open comes back here every frame with its countdown at 0; earned keeps the reward
    // to one per show.
    if (showing_->rewarded && !showing_->earned) {
        showing_->earned = true;
        Emit({AdEventKind::RewardedVideoEnded});
        AdEvent e{AdEventKind::RewardedVideoRewarded};
        e.rewardName = "Reward";
        e.rewardAmount = 1;
        Emit(std::move(e));
        if (showingHow_ == NextRewarded::Earn) EndShow(false);
    } else if (!showing_->rewarded && autoCloseInter_) {
        EndShow(false);
    }
}

// The texts differ from the enumerator names, for example RewardedVideoOpened gives
// "RewardedVideoAdOpened".
const char* AdEventName(AdEventKind kind) {
    switch (kind) {
        case AdEventKind::SdkInitialized: return "SdkInitializationCompleted";
        case AdEventKind::RewardedVideoAvailabilityChanged: return "RewardedVideoAvailabilityChanged";
        case AdEventKind::RewardedVideoOpened: return "RewardedVideoAdOpened";
        case AdEventKind::RewardedVideoStarted: return "RewardedVideoAdStarted";
        case AdEventKind::RewardedVideoEnded: return "RewardedVideoAdEnded";
        case AdEventKind::RewardedVideoRewarded: return "RewardedVideoAdRewarded";
        case AdEventKind::RewardedVideoClosed: return "RewardedVideoAdClosed";
        case AdEventKind::RewardedVideoShowFailed: return "RewardedVideoAdShowFailed";
        case AdEventKind::RewardedVideoClicked: return "RewardedVideoAdClicked";
        case AdEventKind::InterstitialReady: return "InterstitialAdReady";
        case AdEventKind::InterstitialLoadFailed: return "InterstitialAdLoadFailed";
        case AdEventKind::InterstitialOpened: return "InterstitialAdOpened";
        case AdEventKind::InterstitialShowSucceeded: return "InterstitialAdShowSucceeded";
        case AdEventKind::InterstitialShowFailed: return "InterstitialAdShowFailed";
        case AdEventKind::InterstitialClicked: return "InterstitialAdClicked";
        case AdEventKind::InterstitialClosed: return "InterstitialAdClosed";
        case AdEventKind::BannerLoaded: return "BannerAdLoaded";
        case AdEventKind::BannerLoadFailed: return "BannerAdLoadFailed";
        case AdEventKind::ImpressionDataReady: return "ImpressionDataReady";
    }
    return "Unknown";
}

}  // namespace zt
