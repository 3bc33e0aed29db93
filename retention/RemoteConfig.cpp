#include "retention/RemoteConfig.hpp"

#include <cstdint>
#include <ctime>
#include <map>

#include "core/CanvasComponentList.hpp"
#include "core/GameEvents.hpp"
#include "core/GameMaster.hpp"
#include "core/SafeMath.hpp"
#include "core/SaveKeys.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "platform/remote_config/RemoteConfigService.hpp"
#include "retention/ChangeGameFromRemoteConfig.hpp"
#include "retention/LevelUpUnlocks.hpp"

namespace zt {

void RemoteConfig::Awake() {
    // The tutorial's switch and the unlock row decide the level-up grant of the second cat.
    secondCatGrant_ = GameEvents::Of(engine()).levelReached.Subscribe(
        [this](const LevelReached&) { GrantSecondCatOnLevelUp(engine()); }, kLevelReachedSecondCat);
    PrefStore* p = engine().Find<PrefStore>();
    RemoteConfigService* service = engine().Find<RemoteConfigService>();
    // Until a fetch completes, the unlock row in force is the one kept from the last launch,
    // so the window bar is locked right from the first frame.
    if (p) unlockFeatureFlow = p->Get(keys::UnlockFeatureFlow);
    if (!p || !service) {
        LogError("remote configuration unavailable: no store or service; authored values stay");
        return;
    }
    // Saved values become the defaults, so an offline launch keeps the last parameters.
    std::map<std::string, int64_t> defaults;
    defaults["VersionConfig"] = 2;
    // The remote parameters carry the names of the keys that keep them.
    for (const SaveKey<int>* key : {&keys::AdsInterDelay, &keys::TutorialToggle, &keys::FirstCharacter,
                                    &keys::DefaultBackground, &keys::DailyType, &keys::UnlockFeatureFlow,
                                    &keys::PveUiType})
        defaults[key->name] = p->Get(*key);
    service->SetDefaults(std::move(defaults));
    FetchDataAsync();
    FetchDataAsync();
}

void RemoteConfig::OnDestroy() { secondCatGrant_.Reset(); }

void RemoteConfig::FetchDataAsync() {
    RemoteConfigService* service = engine().Find<RemoteConfigService>();
    if (!service) return;
    // The service keeps no cache: every fetch asks the server.
    Ref<RemoteConfig> self(this);
    service->Fetch([self](FetchOutcome outcome) {
        if (RemoteConfig* rc = self.Get()) rc->FetchComplete(outcome);
    });
}

void RemoteConfig::FetchComplete(FetchOutcome /*outcome*/) {
    ++completions;
    // What is active now applies; the set this fetch brought waits for the next completion.
    CheckParameter();
    RemoteConfigService* service = engine().Find<RemoteConfigService>();
    if (!service) return;
    const FetchInfo info = service->GetFetchInfo();
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Success: {
            fetchedOnce_ = true;
            Ref<RemoteConfig> self(this);
            service->Activate([self](bool) {
                RemoteConfig* rc = self.Get();
                if (!rc) return;
                RemoteConfigService* s = rc->engine().Find<RemoteConfigService>();
                const int64_t last = s ? s->GetFetchInfo().lastSuccessfulFetchTimeMs : 0;
                rc->Log("Remote data loaded and ready (last fetch time " + TimeText(last) + ").");
            });
            break;
        }
        case LastFetchStatus::Throttled:
            LogError("Fetch throttled until " + TimeText(info.throttleEndTimeMs));
            break;
        case LastFetchStatus::Failure:
            if (fetchedOnce_) {
                LogError("Fetch failed for unknown reason");
            } else {
                // Offline is a normal way to play: one plain line, the details for developers.
                if (!offlineTold_) Log("Remote parameters unreachable: playing offline with the saved parameters.");
                offlineTold_ = true;
                engine().log().Debug("Fetch failed for unknown reason");
            }
            break;
        case LastFetchStatus::Pending:
            Log("Latest Fetch call still pending.");
            break;
        case LastFetchStatus::NoFetchYet:
            break;
    }
}

void RemoteConfig::CheckParameter() {
    RemoteConfigService* service = engine().Find<RemoteConfigService>();
    PrefStore* p = engine().Find<PrefStore>();
    if (!service || !p) return;
    numberTest = service->GetInt64("VersionConfig");
    // A number outside the 32-bit range is no parameter we know: it is logged and the value
    // from before the fetch stays, rather than wrapping into a valid-looking one.
    auto take = [&](const std::string& name, int32_t& field) {
        const int64_t value = service->GetInt64(name);
        if (value < INT32_MIN || value > INT32_MAX) {
            LogError("remote " + name + " " + std::to_string(value) + " is outside the 32-bit range; keeping " +
                     std::to_string(field));
            return;
        }
        field = static_cast<int32_t>(value);
    };
    take(keys::AdsInterDelay.name, interAdsDelay);
    take(keys::TutorialToggle.name, tutoToggle);
    take(keys::FirstCharacter.name, firstPlayerIndex);
    take(keys::DefaultBackground.name, defaultBackground);
    take(keys::DailyType.name, defaultDaily);
    take(keys::UnlockFeatureFlow.name, unlockFeatureFlow);
    take(keys::PveUiType.name, pve_type_UI);
    // Checked before saving, so a bad value is neither used as an index nor kept.
    CheckRanges();

    p->Set(keys::AdsInterDelay, interAdsDelay);
    p->Set(keys::TutorialToggle, tutoToggle);
    p->Set(keys::FirstCharacter, firstPlayerIndex);
    p->Set(keys::DefaultBackground, defaultBackground);
    p->Set(keys::DailyType, defaultDaily);
    p->Set(keys::UnlockFeatureFlow, unlockFeatureFlow);

    if (tutoToggle == 0) {
        p->Set(keys::PveTutorialDone, 2);
        p->Set(keys::TutorialAtStart, 5);
    }
    // Saturating: with no background list to check against, any value gets this far.
    if (ChangeGameFromRemoteConfig* cg = changeGame.Get()) cg->CheckAfterFetch(SatAdd(defaultBackground, 1));
}

void RemoteConfig::CheckRanges() {
    auto refuse = [this](const char* name, int32_t value, const char* what) {
        LogError(std::string("remote ") + name + " " + std::to_string(value) + " has no " + what + "; using 0");
    };
    if (unlockFeatureFlow < 0 || static_cast<size_t>(unlockFeatureFlow) >= unlockFeaturesConditions.size()) {
        refuse("UnlockFeatureFlow", unlockFeatureFlow, "unlock row");
        unlockFeatureFlow = 0;
    }
    const CanvasComponentList* hub = CanvasComponentList::myInstance(engine());
    const size_t dailies = hub ? hub->dailyWindow.size() : 0;
    if (defaultDaily < 0 || (dailies > 0 && static_cast<size_t>(defaultDaily) >= dailies)) {
        refuse("DailyType", defaultDaily, "daily window");
        defaultDaily = 0;
    }
    if (firstPlayerIndex < 0 || firstPlayerIndex > 1) {
        refuse("First_Character", firstPlayerIndex, "cat");
        firstPlayerIndex = 0;
    }
    const GameMaster* gm = GameMaster::myInstance(engine());
    const size_t backgrounds = gm ? gm->backgroundSet.size() : 0;
    if (defaultBackground < 0 || (backgrounds > 0 && static_cast<size_t>(defaultBackground) >= backgrounds)) {
        refuse("Default_Background", defaultBackground, "background");
        defaultBackground = 0;
    }
}

ChallengeUnlockLevels RemoteConfig::ChallengeUnlocks() const {
    const UnlockFeature row = GetUnlockFeatureType();
    return {row.PVE_Sprint_Unlock, row.PVE_30s_Unlock, row.PVE_Durable_Unlock, row.PVE_Hurdle_Unlock};
}

UnlockFeature RemoteConfig::GetUnlockFeatureType() const {
    if (unlockFeaturesConditions.empty()) {
        LogError("no unlock rows authored; every feature counts as unlocked");
        return UnlockFeature{};
    }
    size_t row = 0;
    if (unlockFeatureFlow >= 0 && static_cast<size_t>(unlockFeatureFlow) < unlockFeaturesConditions.size())
        row = static_cast<size_t>(unlockFeatureFlow);
    return unlockFeaturesConditions[row];
}

void RemoteConfig::CallTest() { FetchDataAsync(); }

std::string RemoteConfig::TimeText(int64_t ms) {
    const std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    if (!gmtime_r(&secs, &tm)) return std::to_string(ms);
    char buf[40];
    if (std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm) == 0) return std::to_string(ms);
    return buf;
}

}  // namespace zt
