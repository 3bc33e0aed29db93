#pragma once
// The desktop's ad network: house ads instead of a real network. Rewarded videos and
// interstitials become available a short while after a load is asked for; a shown ad covers
// the screen with a countdown and a close control (the host draws it from Showing()); a
// rewarded video watched to the end pays, one closed early does not; a rewarded video reloads
// after each show. Each impression carries a plausible revenue. Events go through the poster.
#include <memory>
#include <random>

#include "platform/ad_mediation/AdMediationService.hpp"

namespace zt {

class SimulatedAdNetwork final : public AdMediationService {
public:
    static constexpr double kRewardedLoadSeconds = 2.0;
    static constexpr double kInterLoadSeconds = 1.5;
    static constexpr double kBannerLoadSeconds = 0.5;
    static constexpr float kRewardedSeconds = 5.0f;
    static constexpr float kInterSeconds = 3.0f;

    // How the next rewarded video ends: the player decides, or it is settled in advance.
    enum class NextRewarded { Player, Earn, Close, Unavailable };

    SimulatedAdNetwork(Poster postToMainThread, uint32_t seed);

    void SetListener(Listener listener) override;
    void SetConsent(bool consent) override;
    void ValidateIntegration() override {}
    std::string PluginVersion() const override { return "house-1.0"; }
    void Init(const std::string& appKey) override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override;
    void ShowInterstitial() override;
    void LoadRewardedVideo() override;
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo() override;
    void LoadBanner() override;
    void DestroyBanner() override;
    void OnApplicationPause(bool paused) override;
    bool NetworkReachable() const override { return true; }

    std::optional<AdScreen> Showing() const override;
    bool BannerShown() const override { return bannerShown_; }
    void CloseShowing() override;
    void Advance(double seconds) override;

    // Scripts for the headless driver.
    void SetNextRewarded(NextRewarded how);
    void SetInterstitialFails(bool fails) { interFails_ = fails; }
    // Interstitials close by themselves once their countdown ends (no player to close them).
    void SetAutoCloseInterstitials(bool on) { autoCloseInter_ = on; }

    bool Initialised() const { return initialised_; }
    bool Consent() const { return consent_; }
    bool AppPaused() const { return appPaused_; }

private:
    struct Load {
        bool pending = false;
        double left = 0;
        bool ready = false;
    };
    void Emit(AdEvent e);
    void Impression(const char* unit, double low, double high);
    void EndShow(bool closedByPlayer);

    Poster post_;
    std::shared_ptr<Listener> listener_ = std::make_shared<Listener>();
    std::mt19937 random_;
    bool initialised_ = false;
    bool consent_ = false;
    bool appPaused_ = false;
    Load rewarded_, inter_, banner_;
    bool bannerShown_ = false;
    bool interFails_ = false;
    bool autoCloseInter_ = false;
    NextRewarded next_ = NextRewarded::Player;
    mutable bool unavailableAnswered_ = false;
    std::optional<AdScreen> showing_;
    NextRewarded showingHow_ = NextRewarded::Player;
};

}  // namespace zt
