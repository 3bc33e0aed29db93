/*
 * Loading or showing an ad here changes no readiness flag and raises no event, so the test plays
 * the network's part itself: it sets the public flags and calls Emit in the order it wants. Each
 * event travels through the poster and reaches whichever listener is installed when the posted
 * task runs.
 */
#pragma once
// The ad network for tests: answers what the test sets, counts every call, and delivers the
// events the test emits through the poster (so they arrive on the next drained queue).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ad_mediation/AdMediationService.hpp"

namespace zt {

class FakeAdNetwork final : public AdMediationService {
public:
    explicit FakeAdNetwork(Poster postToMainThread) : post_(std::move(postToMainThread)) {}

    // Assigns into the shared object and keeps the pointer, so tasks already posted find the new
    // listener; an empty one silences them.
    void SetListener(Listener listener) override { *listener_ = std::move(listener); }
    void SetConsent(bool consent) override { consent_ = consent; }
    void ValidateIntegration() override { ++validateCount; }
    std::string PluginVersion() const override { return "fake-1"; }
    void Init(const std::string& key) override {
        ++initCount;
        appKey = key;
    }
    void LoadInterstitial() override { ++loadInterCount; }
    bool IsInterstitialReady() const override { return interReady; }
    void ShowInterstitial() override { ++showInterCount; }
    void LoadRewardedVideo() override { ++loadRewardedCount; }
    bool IsRewardedVideoAvailable() const override { return rewardedAvailable; }
    void ShowRewardedVideo() override { ++showRewardedCount; }
    void LoadBanner() override { ++loadBannerCount; }
    void DestroyBanner() override { ++destroyBannerCount; }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    bool NetworkReachable() const override { return reachable; }

    void Emit(const AdEvent& e) {
        // The task holds only a weak pointer, so one that runs after this object is destroyed does
        // nothing.
        std::weak_ptr<Listener> weak = listener_;
        post_([weak, e] {
            if (auto l = weak.lock(); l && *l) (*l)(e);
        });
    }
    std::optional<bool> consent() const { return consent_; }

    bool interReady = false;
    bool rewardedAvailable = false;
    bool reachable = true;
    int validateCount = 0, initCount = 0, loadInterCount = 0, showInterCount = 0, loadRewardedCount = 0,
        showRewardedCount = 0, loadBannerCount = 0, destroyBannerCount = 0;
    std::string appKey;
    std::vector<bool> pauses;

private:
    Poster post_;
    std::shared_ptr<Listener> listener_ = std::make_shared<Listener>();
    // Empty until SetConsent is called, which lets a test tell "never asked" from a refusal.
    std::optional<bool> consent_;
};

}  // namespace zt
