#pragma once
// Draws the ad network's full-screen ads and its banner. While an ad is on screen the game
// stands still: game time stops, only the ad's own close control takes presses, and the app's
// pause state goes to the network; all of it ends when the ad does.
#include "platform/engine/Component.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class AdMediationControl;
class LocalizedText;

class AdOverlay : public Component {
    ZT_COMPONENT(AdOverlay)
public:
    Ref<SceneObject> houseAd;
    Ref<LocalizedText> countdown;
    Ref<SceneObject> banner;
    Ref<AdMediationControl> mediation;

    void Update() override;
    void OnDestroy() override;
    void CloseAd();
    bool Showing() const { return shown_; }

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, houseAd);
        ZT_FIELD(b, countdown);
        ZT_FIELD(b, banner);
        ZT_FIELD(b, mediation);
        ZT_OP(b, CloseAd);
    }

private:
    void SetShown(bool shown);
    bool shown_ = false;
    float timeScaleBefore_ = 1;
    int shownSeconds_ = -1;
    bool shownEarned_ = false;
};

}  // namespace zt
