/*
 * Measures progress towards each goal and passes the outcome to the goal's row and the shared
 * notice icon. Running events add to a distance held in memory, and Evaluate saves it before
 * checking the goals. Each check gets tier, progress and target from State, updates its row if
 * there is one, and reports whether the goal can be claimed. The saved distance must be loaded
 * before the first Evaluate, which would otherwise overwrite it with zero.
 */
#include "retention/AchivementChecker.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/DisplayFormat.hpp"
#include "core/GameMaster.hpp"
#include "core/SafeMath.hpp"
#include "core/SaveKeys.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace zt {
namespace {

// Casting a double outside the integer's range is undefined, so the limits sit just inside 2^63,
// about 9.223e18. NaN fails both comparisons and needs its own test.
long long SatToLongLong(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9.2e18) return std::numeric_limits<long long>::max();
    if (v <= -9.2e18) return std::numeric_limits<long long>::min();
    return static_cast<long long>(v);
}

// Play time as a player reads it: "45s", "5m", "2h", "1h 30m" (no wrap at a day).
std::string PlayTime(long long seconds) {
    if (seconds < 0) seconds = 0;
    if (seconds < 60) return std::to_string(seconds) + "s";
    if (seconds < 3600) return std::to_string(seconds / 60) + "m";
    // Left-over seconds are dropped: 5400 gives "1h 30m", while 7200 and 7230 both give "2h".
    const long long minutes = (seconds % 3600) / 60;
    return std::to_string(seconds / 3600) + "h" + (minutes ? " " + std::to_string(minutes) + "m" : "");
}

// Drops the fraction, so 4.9 reads as "4" and a row never shows a whole unit not yet reached.
std::string Whole(double v) { return std::to_string(SatToLongLong(v)); }

}  // namespace

AchivementChecker* AchivementChecker::myInstance(Engine& engine) { return engine.Find<AchivementChecker>(); }

PrefStore& AchivementChecker::Prefs() const { return engine().Require<PrefStore>(); }

void AchivementChecker::Awake() {
    // The interval must stay one second, because CheckData adds exactly 1 to the play time per
    // call.
    Repeat(1.0f, 1.0f, [this] { CheckData(); });
    meters_ = GameEvents::Of(engine()).metersRun.Subscribe(
        [this](const MetersRun& m) {
            // Speed times frame time gives the meters of this frame: 12 m/s over 0.02 s adds 0.24.
            // The fraction stays in memory between saves.
            if (m.speed > 0) distance += static_cast<double>(engine().time().deltaTime * m.speed);
        },
        kMetersRunAchievementDistance);
}

// The order matters: Evaluate writes the distance back, so the saved value has to be in memory
// first.
void AchivementChecker::OnEnable() {
    LoadDistance();
    Evaluate();
}

void AchivementChecker::Start() { Evaluate(); }

// The subscribed callback captures this and must not outlive the component.
void AchivementChecker::OnDestroy() { meters_.Reset(); }

void AchivementChecker::LoadDistance() {
    // Whole meters: the fraction run since the last save is dropped here.
    const std::string text = Prefs().Get(keys::DistanceRun);
    long long meters = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), meters);
    // Empty, non-numeric or out-of-range text starts the distance at zero. Parsing stops at the
    // first character that is no digit, so "12.7" loads as 12.
    distance = r.ec == std::errc{} ? static_cast<double>(meters) : 0.0;
}

// The second is counted before Evaluate, so the play time goal is checked against the new total in
// the same tick.
void AchivementChecker::CheckData() {
    // The only place that counts play time: one per second of the repeating call.
    if (GameMaster* gm = GameMaster::myInstance(engine())) gm->AddPrefAValue(keys::PlayTimeCount.name, 1);
    else Prefs().SetInt(keys::PlayTimeCount.name, SatAdd(Prefs().Get(keys::PlayTimeCount), 1));
    Evaluate();
}

void AchivementChecker::Evaluate() {
    // Only the saved copy is cut to whole meters: 123.8 is stored as "123" while distance keeps
    // the .8 and goes on adding.
    Prefs().Set(keys::DistanceRun, std::to_string(SatToLongLong(std::trunc(distance))));
    // Every goal, in this order and without a short-cut, so each row is refreshed.
    bool any = false;
    // The call must stay on the left of ||. Swapped, the first claimable goal would keep later
    // rows from refreshing and the distance tier from being normalised.
    any = CheckLevelAchievement(kLevel) || any;
    any = CheckDistanceAchievement(kDistance) || any;
    any = CheckPVEAchievement(kPVE) || any;
    any = CheckCollectionUpgradeAchievement(kCollectionUpgrade) || any;
    any = CheckStatUpgradeAchieve(kStatUpgrade) || any;
    any = CheckTimePlayAchieve(kTimePlay) || any;
    any = CheckWatchedAdsAchieve(kWatchedAds) || any;
    if (SceneObject* icon = achieveNoticeIcon.Get(); icon && icon->ActiveSelf() != any) icon->SetActive(any);
}

// Null for a position without a goal, which State and TierDefault both test. A new goal needs a
// case here and in State, an entry in kGoals and a check in Evaluate.
const SaveKey<int>* AchivementChecker::GoalKey(int index) {
    switch (index) {
        case kLevel: return &keys::LevelAchievement;
        case kDistance: return &keys::DistanceAchievement;
        case kPVE: return &keys::PveAchievement;
        case kCollectionUpgrade: return &keys::CollectionUpgradeAchievement;
        case kStatUpgrade: return &keys::StatUpgradeAchievement;
        case kTimePlay: return &keys::TimePlayAchievement;
        case kWatchedAds: return &keys::AdsWatchedAchievement;
        default: return nullptr;
    }
}

// Uses the key's own fallback, so a claim and a check agree on the tier while nothing is saved.
int32_t AchivementChecker::TierDefault(const std::string& pref) {
    for (const int goal : kGoals)
        if (const SaveKey<int>* key = GoalKey(goal); key && key->name == pref) return key->fallback;
    return 1;
}

// A tier ending in 0 would have a target of 0 meters and be claimable at once, so it is passed
// over. Claiming 19 saves 20, which becomes 21: the target goes from 900 m to 1000 m.
int32_t AchivementChecker::NormalisedDistanceTier(int32_t tier) {
    if (tier < 10) return 9;
    if (tier % 10 == 0) return SatAdd(tier, 1);
    return tier;
}

// From 10 up, the last digit is multiplied by ten and by a power of ten taken from the digits
// before it: 11 is 100 m, 12 is 200 m, 21 is 1000 m.
double AchivementChecker::GetDistanceTable(int index) {
    if (index < 10) return 50;
    // Single precision as authored; a tier too high for a float reads as out of reach.
    const float power = std::pow(10.0f, static_cast<float>(index / 10));
    return static_cast<double>(power * static_cast<float>(index % 10) * 10.0f);
}

// The first four tiers come from the list, then each adds an hour: 4 gives 3600 seconds, 5 gives
// 7200. The sum is done in long long because a high tier times 3600 overflows an int, and the
// result is capped.
int AchivementChecker::TimeTable(int index) {
    static constexpr int kFirst[4] = {60, 300, 600, 1800};
    if (index < 0) return 0;
    if (index < 4) return kFirst[index];
    const long long t = static_cast<long long>(index) * 3600 - 10800;
    return t > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(t);
}

AchivementChecker::GoalState AchivementChecker::State(int index) const {
    PrefStore& p = Prefs();
    GoalState s;
    const SaveKey<int>* key = GoalKey(index);
    // Returns before the comparison at the end, where zero progress against a zero target would
    // count as claimable.
    if (!key) return s;
    s.tier = p.Get(*key);
    switch (index) {
        case kLevel:
            // A saved level of 0 measures as 1. Converting to double before the addition keeps the
            // largest int from overflowing.
            s.progress = static_cast<double>(p.Get(keys::Level)) + 1;
            s.target = s.tier;
            break;
        case kDistance:
            // Changes only the returned state; CheckDistanceAchievement does the saving.
            s.tier = NormalisedDistanceTier(s.tier);
            s.progress = distance;
            s.target = GetDistanceTable(s.tier);
            break;
        case kPVE:
            s.progress = p.Get(keys::PveStage);
            s.target = s.tier;
            break;
        case kCollectionUpgrade:
            s.progress = p.Get(keys::CollectionUpgradeCount);
            // Every tier asks for five more: tier 3 needs 15. The product is taken in double so
            // that a high tier cannot overflow.
            s.target = static_cast<double>(s.tier) * 5;
            break;
        case kStatUpgrade:
            s.progress = p.Get(keys::StatUpgradeCount);
            s.target = static_cast<double>(s.tier) * 5;
            break;
        case kTimePlay:
            s.progress = p.Get(keys::PlayTimeCount);
            s.target = TimeTable(s.tier);
            break;
        case kWatchedAds:
            s.progress = p.Get(keys::AdsWatchedCount);
            s.target = static_cast<double>(s.tier) * 5;
            break;
        default: break;
    }
    s.claimable = s.progress >= s.target;
    return s;
}

// Gives the row its key before anything else, because the row reads and raises its tier through
// pref. Null when there is no window control or no row at this position.
Achive* AchivementChecker::Goal(int index, const SaveKey<int>& key) {
    AchievementControl* control = achieve.Get();
    Achive* row = control ? control->Row(index) : nullptr;
    if (row && row->pref != key.name) row->pref = key.name;  // the same key every second
    return row;
}

void AchivementChecker::ShowProgress(Achive* row, const std::string& target, const std::string& progress) {
    if (!row) return;
    // Only the goal's own text changes with a check, so only it is translated again, and only
    // when its target moved: re-translating every label of the scene each second cost more than
    // the whole check.
    if (LocalizedText* goal = row->goalText.Get(); goal && (goal->args.size() != 1 || goal->args[0] != target)) {
        goal->args = {target};
        goal->Localize();
    }
    if (Text* t = row->progressText.Get(); t && t->text != progress) t->text = progress;
}

// Without a row the claim state is still returned, so the notice icon works even when the window
// is not wired.
bool AchivementChecker::Show(Achive* row, bool claimable, const std::string& target, const std::string& progress) {
    ShowProgress(row, target, progress);
    return row ? row->CheckReceive(claimable) : claimable;
}

// Here index is the row's position and goal selects what State measures. The row repeats the
// comparison against the tier under its pref, which works only because these goals' target is the
// tier itself.
bool AchivementChecker::CheckByCount(int index, const SaveKey<int>& key, int goal) {
    Achive* row = Goal(index, key);
    const GoalState s = State(goal);
    ShowProgress(row, Whole(s.target), Whole(s.progress) + " / " + Whole(s.target));
    // The int argument selects the overload that compares with the tier; a bool would select the
    // one that takes a finished decision.
    return row ? row->CheckReceive(TruncToInt(s.progress)) : s.claimable;
}

bool AchivementChecker::CheckLevelAchievement(int index) { return CheckByCount(index, keys::LevelAchievement, kLevel); }

// After a claim saves 10, this check turns it into 11 and shows a 100 m target; the next claim
// saves 12, for 200 m. Saving it here lets the claim, which adds 1 to the stored value, start from
// the tier on display.
bool AchivementChecker::CheckDistanceAchievement(int index) {
    Achive* row = Goal(index, keys::DistanceAchievement);
    // Always written, so the saved tier is the one the claim raises.
    const GoalState s = State(kDistance);
    Prefs().Set(keys::DistanceAchievement, s.tier);
    const std::string target = FromMeterToMore(SatToLongLong(s.target));
    return Show(row, s.claimable, target, FromMeterToMore(SatToLongLong(s.progress)) + " / " + target);
}

bool AchivementChecker::CheckPVEAchievement(int index) { return CheckByCount(index, keys::PveAchievement, kPVE); }

// The target is five times the tier, so the row gets the decision rather than the count. At tier 2
// with 7 upgrades it shows "7 / 10" and stays locked.
bool AchivementChecker::CheckCollectionUpgradeAchievement(int index) {
    Achive* row = Goal(index, keys::CollectionUpgradeAchievement);
    const GoalState s = State(kCollectionUpgrade);
    return Show(row, s.claimable, Whole(s.target), Whole(s.progress) + " / " + Whole(s.target));
}

bool AchivementChecker::CheckStatUpgradeAchieve(int index) {
    Achive* row = Goal(index, keys::StatUpgradeAchievement);
    const GoalState s = State(kStatUpgrade);
    return Show(row, s.claimable, Whole(s.target), Whole(s.progress) + " / " + Whole(s.target));
}

// The text is rounded down but the claim compares exact seconds: 299 of 300 reads "4m / 5m" and is
// not yet claimable.
bool AchivementChecker::CheckTimePlayAchieve(int index) {
    Achive* row = Goal(index, keys::TimePlayAchievement);
    const GoalState s = State(kTimePlay);
    const std::string target = PlayTime(SatToLongLong(s.target));
    return Show(row, s.claimable, target, PlayTime(SatToLongLong(s.progress)) + " / " + target);
}

// A claim raises the tier and leaves the count alone: 5 ads meet tier 1, and afterwards the row
// reads "5 / 10".
bool AchivementChecker::CheckWatchedAdsAchieve(int index) {
    Achive* row = Goal(index, keys::AdsWatchedAchievement);
    const GoalState s = State(kWatchedAds);
    return Show(row, s.claimable, Whole(s.target), Whole(s.progress) + " / " + Whole(s.target));
}

}  // namespace zt
