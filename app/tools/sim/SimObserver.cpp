/*
 * Follows a running game through its events and an end-of-frame hook, and adds what it sees to the
 * tally. Gold arrives by two routes, the currency event and the hook, and both end in Paid, which
 * counts only rises over the last known amount. Check and Sample are called from outside as well
 * and read the saved values at that moment. The handlers hold a pointer to the observer, and the
 * tally, frame counter and save are held by reference, so all of them must stay in place while the
 * engine can still call back.
 */
#include "app/tools/sim/SimObserver.hpp"

#include <iterator>
#include <variant>

#include "ads/AdsControl.hpp"
#include "core/GameMaster.hpp"
#include "core/SaveKeys.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "retention/RemoteConfig.hpp"

namespace zt::sim {

SimObserver::SimObserver(Engine& engine, SimTally& tally, const int64_t& frame, const SimSave& save)
    : engine_(engine), prefs_(engine.Require<PrefStore>()), tally_(tally), frame_(frame), save_(save) {
    // Taken before the first frame is watched, so gold saved in an earlier session is not counted
    // as earned again.
    knownGold_ = StoredGold();
    GameEvents& events = GameEvents::Of(engine);
    laps_ = events.lapPaid.Subscribe([this](const LapPaid&) { ++tally_.laps; });
    levels_ = events.levelReached.Subscribe([this](const LevelReached& r) {
        // The event counts levels from zero and the note uses the displayed number: reached 4 is
        // noted as "level:5". Widening first keeps the addition from overflowing.
        Note("level:" + std::to_string(static_cast<int64_t>(r.reached) + 1));
        Check();
    });
    // Every payment of gold saves the new amount and says so; spending may not, so the stored
    // amount is taken again at the end of each frame and only rises count.
    currency_ = events.currencyChanged.Subscribe([this](const CurrencyChanged& c) {
        if (c.currency == Currency::Gold) Paid(c.amount);
    });
    engine.AddEndOfFrameHook([this] { Paid(StoredGold()); });
}

int64_t SimObserver::StoredGold() {
    // What prefs_.Get(keys::GoldCoin) reads, without a lookup once the key exists.
    if (!gold_) {
        auto it = save_.find(keys::GoldCoin.name);
        if (it == save_.end()) return keys::GoldCoin.fallback;
        gold_ = &it->second;
    }
    // A value of another type counts as the fallback, as in SharedPrefStore::GetInt. The pointer
    // is to the whole value and not to the number inside, so a change of type is noticed.
    const auto* i = std::get_if<std::int32_t>(&gold_->data);
    return i ? *i : keys::GoldCoin.fallback;
}

// From a known 100, a payment to 150 adds 50; seeing 150 again at the end of the frame adds
// nothing. Spending down to 30 only lowers the mark, so a later rise to 80 adds another 50.
void SimObserver::Paid(int64_t gold) {
    if (gold > knownGold_) tally_.goldEarned += gold - knownGold_;
    knownGold_ = gold;
}

void SimObserver::Note(const std::string& name) {
    if (tally_.seen.insert(name).second) tally_.events.push_back(SimEvent{frame_, name});
}

int SimObserver::DisplayedLevel() const {
    // The largest int is returned as it is, since adding one would overflow.
    const int saved = prefs_.Get(keys::Level);
    return saved < INT32_MAX ? saved + 1 : saved;
}

const SaveKey<int>* SimObserver::StageKey(std::string_view kind) {
    if (kind == "RivalRun") return &keys::PveRivalStage;
    if (kind == "TimerRun") return &keys::PveTimeStage;
    if (kind == "LongRun") return &keys::PveDurableStage;
    if (kind == "Hurdle") return &keys::PveHurdleStage;
    return nullptr;
}

int SimObserver::Stages(const SaveKey<int>* key) const { return key ? prefs_.Get(*key) : 0; }

void SimObserver::Check() {
    // Without a remote config the unlocks are passed over, but the first upgrade is still looked
    // for.
    if (const RemoteConfig* rc = engine_.Find<RemoteConfig>()) {
        const UnlockFeature row = rc->GetUnlockFeatureType();
        const int level = DisplayedLevel();
        const struct {
            const char* name;
            int32_t need;
        } rows[] = {{"Upgrade_Unlock", row.Upgrade_Unlock},       {"Collect_Shop_Unlock", row.Collect_Shop_Unlock},
                    {"PVE_Sprint_Unlock", row.PVE_Sprint_Unlock}, {"PVE_30s_Unlock", row.PVE_30s_Unlock},
                    {"PVE_Durable_Unlock", row.PVE_Durable_Unlock}, {"PVE_Hurdle_Unlock", row.PVE_Hurdle_Unlock}};
        // A note is made once: the ones made are not built and looked up again.
        for (unsigned i = 0; i < std::size(rows); ++i) {
            // Bit i stands for row i, so the table must stay short of bit 31, which marks the
            // first upgrade. The bits start empty with each observer; repeats from earlier
            // sessions are then dropped by the tally's seen set in Note.
            if ((noted_ & (1u << i)) || level < rows[i].need) continue;
            Note(std::string("unlock:") + rows[i].name);
            noted_ |= 1u << i;
        }
    }
    constexpr unsigned kFirstUpgrade = 1u << 31;
    if (!(noted_ & kFirstUpgrade) && prefs_.Get(keys::StatUpgradeCount) > 0) {
        Note("first_upgrade");
        noted_ |= kFirstUpgrade;
    }
}

SimSample SimObserver::Sample(int64_t timeS) {
    SimSample s;
    s.timeS = timeS;
    s.gold = prefs_.Get(keys::GoldCoin);
    s.diamonds = prefs_.Get(keys::Diamond);
    s.level = DisplayedLevel();
    s.experience = prefs_.Get(keys::Experience);
    s.laps = tally_.laps;
    s.upgrades = prefs_.Get(keys::StatUpgradeCount);
    // Each boost running adds one, so the count goes from 0 to 5 with the autorun below. Without
    // an AdsControl only the autorun can count.
    if (const AdsControl* ads = AdsControl::myInstance(engine_)) {
        s.boostsActive = int64_t{ads->buffGoldAds > 0} + int64_t{ads->buffExpAds > 0} + int64_t{ads->buffAll > 0} +
                         int64_t{ads->buffAllAlter > 0};
    }
    if (prefs_.Get(keys::AutorunAdsTime) > 0.0f) ++s.boostsActive;
    // The first operand is widened, which makes the whole sum 64-bit.
    s.stagesCleared = int64_t{prefs_.Get(keys::PveRivalStage)} + prefs_.Get(keys::PveTimeStage) +
                      prefs_.Get(keys::PveDurableStage) + prefs_.Get(keys::PveHurdleStage);
    s.adsWatched = prefs_.Get(keys::AdsWatchedCount);
    s.refusals = tally_.refusals;
    s.goldEarned = tally_.goldEarned;
    tally_.last = s;
    return s;
}

}  // namespace zt::sim
