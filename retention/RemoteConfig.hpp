#pragma once
// The eight remote parameters that steer the first launch and the feature-unlock pacing.
// Registers the saved values as defaults, fetches twice per launch, and applies what the
// service reports as active at each completion.
#include <cstdint>
#include <string>
#include <vector>

#include "core/GameEvents.hpp"
#include "core/RemoteParameters.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"
#include "retention/ChangeGameFromRemoteConfig.hpp"
#include "retention/UnlockFeature.hpp"

namespace zt {

enum class FetchOutcome;

class RemoteConfig : public RemoteParameters {
    ZT_COMPONENT(RemoteConfig)
    ZT_SCENE_WIDE(RemoteConfig)
public:

    int64_t numberTest = 0;
    int32_t interAdsDelay = 30;
    int32_t tutoToggle = 1;  // nonzero before the first completion, so the tutorial survives
    int32_t firstPlayerIndex = 0;
    int32_t defaultBackground = 0;
    int32_t defaultDaily = 0;
    int32_t unlockFeatureFlow = 0;
    int32_t pve_type_UI = 0;
    Ref<ChangeGameFromRemoteConfig> changeGame;
    std::vector<UnlockFeature> unlockFeaturesConditions;
    // Completions seen this launch; a tool or test can tell when the parameters landed.
    int completions = 0;

    void Awake() override;
    void OnDestroy() override;
    int32_t DailyVariant() const override { return defaultDaily; }
    int32_t StartingCat() const override { return firstPlayerIndex; }
    ChallengeUnlockLevels ChallengeUnlocks() const override;

    void FetchDataAsync();
    void FetchComplete(FetchOutcome outcome);
    void CheckParameter();
    UnlockFeature GetUnlockFeatureType() const;
    void CallTest();

    // Milliseconds since the epoch as "YYYY-MM-DD HH:MM:SS UTC", for the log lines.
    static std::string TimeText(int64_t ms);

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, changeGame);
        ZT_FIELD(b, numberTest);
        ZT_FIELD(b, interAdsDelay);
        ZT_FIELD(b, tutoToggle);
        ZT_FIELD(b, firstPlayerIndex);
        ZT_FIELD(b, defaultBackground);
        ZT_FIELD(b, defaultDaily);
        ZT_FIELD(b, unlockFeatureFlow);
        ZT_FIELD(b, pve_type_UI);
        ZT_FIELD(b, completions);
        ZT_OP(b, CallTest);
    }

private:
    void CheckRanges();
    Event<LevelReached>::Subscription secondCatGrant_;
    bool fetchedOnce_ = false;  // a fetch reached the server this launch
    bool offlineTold_ = false;
};

}  // namespace zt
