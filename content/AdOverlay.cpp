/*
 * Polls the ad service each frame and brings the overlay, game time and modal object in line with
 * what it reports. SetShown handles the change in either direction, saving the time scale when an
 * ad appears and putting it back when the ad goes. CloseAd runs Update itself instead of waiting
 * for the next frame, and OnDestroy undoes the pause if the overlay goes mid-ad.
 */
#include "content/AdOverlay.hpp"

#include <cmath>

#include "ads/AdMediationControl.hpp"
#include "core/SafeMath.hpp"
#include "platform/ad_mediation/AdMediationService.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/localization/LocalizedText.hpp"

namespace zt {

void AdOverlay::Update() {
    AdMediationService* network = engine().Find<AdMediationService>();
    AdScreen screen;
    bool on = false;
    if (network) {
        if (const std::optional<AdScreen> s = network->Showing()) {
            screen = *s;
            on = true;
        }
    }
    if (SceneObject* b = banner.Get()) {
        const bool bannerOn = network && network->BannerShown();
        if (b->ActiveSelf() != bannerOn) b->SetActive(bannerOn);
    }
    // Only a change may get through: a second SetShown(true) would save the stopped scale 0 as the
    // one to restore, and the game would stay frozen after the ad.
    if (on != shown_) SetShown(on);
    if (!on) return;  // most frames: no ad, nothing more to look up
    LocalizedText* label = countdown.Get();
    if (!label) return;
    label->gameObject().SetActive(screen.rewarded);
    // Rounded up, so 4.2 seconds left reads as 5.
    const int seconds = TruncToInt(std::ceil(static_cast<double>(screen.secondsLeft)));
    if (screen.rewarded && (seconds != shownSeconds_ || screen.earned != shownEarned_)) {
        shownSeconds_ = seconds;
        shownEarned_ = screen.earned;
        label->term = screen.earned ? "AdRewardEarned" : "AdRewardIn";
        label->args = {std::to_string(seconds)};
        label->Localize();
    }
}

void AdOverlay::SetShown(bool shown) {
    shown_ = shown;
    // Forgets the last number, so the next ad writes its label even if it starts on the same
    // second.
    shownSeconds_ = -1;
    GameTime& t = engine().time();
    if (shown) {
        timeScaleBefore_ = t.timeScale;
        t.timeScale = 0;
        engine().SetModal(houseAd.Get());
    } else {
        t.timeScale = timeScaleBefore_;
        // Another object may have become modal meanwhile; it keeps that place.
        if (engine().Modal() == houseAd.Get()) engine().SetModal(nullptr);
    }
    if (SceneObject* o = houseAd.Get()) o->SetActive(shown);
    if (AdMediationControl* m = mediation.Get()) m->OnApplicationPause(shown);
}

void AdOverlay::OnDestroy() {
    if (shown_) {
        engine().time().timeScale = timeScaleBefore_;
        engine().SetModal(nullptr);
    }
}

void AdOverlay::CloseAd() {
    if (AdMediationService* network = engine().Find<AdMediationService>()) network->CloseShowing();
    // The ad is gone at once: the game runs again this frame.
    Update();
}

}  // namespace zt
