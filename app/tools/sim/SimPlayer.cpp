#include "app/tools/sim/SimPlayer.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <system_error>

#include "ads/AdsControl.hpp"
#include "app/lib/HeadlessDriver.hpp"
#include "app/tools/sim/SharedPrefStore.hpp"
#include "challenges/ChallengeStageList.hpp"
#include "core/AutorunControl.hpp"
#include "core/GameMaster.hpp"
#include "core/SaveKeys.hpp"
#include "platform/ad_mediation/SimulatedAdNetwork.hpp"
#include "platform/consent/DesktopConsent.hpp"
#include "platform/device/WallClock.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/CanvasGroup.hpp"
#include "platform/engine/SceneObject.hpp"

namespace zt::sim {
namespace {
bool Refused(const std::string& answer) { return answer.rfind("error:", 0) == 0; }

// The most a number shown as the screen shows it can be: "99999" is exact, "100k",
// "12m 345k" and "2b 500m" drop what is below their last unit. -1 when it is no number.
int64_t ShownNumberAtMost(const std::string& text) {
    int64_t total = 0;
    int64_t part = 0;
    int64_t unit = 1;
    bool any = false;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            part = std::min<int64_t>(part * 10 + (c - '0'), int64_t{1} << 40);
            any = true;
        } else if (c == 'k' || c == 'm' || c == 'b') {
            unit = c == 'k' ? 1'000 : c == 'm' ? 1'000'000 : 1'000'000'000;
            total += part * unit;
            part = 0;
        }
    }
    if (!any) return -1;
    return part > 0 ? total + part : total + unit - 1;
}

const char* const kPriceLabels[3] = {"UpgradeControl.speedCost", "UpgradeControl.accerCost",
                                     "UpgradeControl.critCost"};
const char* const kUpgradeButtons[3] = {"UpgradeControl.speedButton", "UpgradeControl.accerButton",
                                        "UpgradeControl.critButton"};
}  // namespace

SimPlayer::SimPlayer(const RunGroup& group, int player, std::filesystem::path scratch, const std::atomic<bool>* stop,
                     std::atomic<int64_t>* framesDone)
    : group_(group),
      policy_(group.policy),
      player_(player),
      scratch_(std::move(scratch)),
      stop_(stop),
      framesDone_(framesDone),
      rng_(group.PlayerSeed(player)),
      save_(std::make_shared<SimSave>()),
      errors_(std::make_shared<LogTail>()) {
    totalFrames_ = static_cast<int64_t>(group.hours * 3600.0) * kFramesPerSecond;
    if (policy_.tapsPerSecond > 0)
        tapEvery_ = std::max<int64_t>(1, static_cast<int64_t>(static_cast<double>(kFramesPerSecond) / policy_.tapsPerSecond + 0.5));
    for (const std::string& kind : policy_.challenges) {
        size_t first = raceKinds_.size();
        for (size_t i = 0; i < raceKinds_.size(); ++i)
            if (raceKinds_[i].name == kind) {
                first = i;
                break;
            }
        raceKinds_.push_back({kind, RunningTypeFromName(kind), SimObserver::StageKey(kind), first});
    }
}

SimPlayer::~SimPlayer() { EndSession(); }

std::vector<SimPlayer::Session> SimPlayer::Sessions() const {
    if (policy_.sessionStartsMinute.empty()) return {{0, totalFrames_}};
    std::vector<Session> out;
    const int64_t start = group_.startTicks;
    const int64_t firstDay = LocalDayNumber(start);
    const int64_t lastDay = LocalDayNumber(start + totalFrames_ / kFramesPerSecond * kTicksPerSecond) + 1;
    for (int64_t day = firstDay; day <= lastDay; ++day)
        for (int minute : policy_.sessionStartsMinute) {
            const int64_t ticks = day * kTicksPerDay + int64_t{minute} * 60 * kTicksPerSecond;
            if (ticks < start) continue;  // before the game was installed
            const int64_t begin = (ticks - start) / kTicksPerSecond * kFramesPerSecond;
            const int64_t end = std::min(totalFrames_, begin + int64_t{policy_.sessionMinutes} * kFramesPerMinute);
            if (begin < totalFrames_) out.push_back({begin, end});
        }
    return out;
}

bool SimPlayer::StartSession(int index, int64_t nowTicks) {
    std::error_code ec;
    // A fresh install's folder: nothing left from another run (a consent answer, a language).
    if (index == 0) std::filesystem::remove_all(scratch_, ec);
    std::filesystem::create_directories(scratch_, ec);
    const uint64_t seed = group_.PlayerSeed(player_) ^ (static_cast<uint64_t>(index) * uint64_t{0x9E3779B97F4A7C15});
    auto save = save_;
    auto errors = errors_;
    const std::string dir = scratch_.string();
    const std::string content = group_.contentDir;
    driver_ = std::make_unique<HeadlessDriver>([save, errors, dir, content, seed, nowTicks] {
        GameOptions o;
        o.dataDir = dir;
        o.contentDir = content;
        o.seed = seed;
        o.headless = true;
        o.nowTicks = nowTicks;
        o.store = std::make_unique<SharedPrefStore>(save);
        o.backup = false;
        // Many games at once: their logs would drown the output. The last errors say why one failed.
        o.logSink = [errors](bool isError, const std::string& line) {
            if (!isError) return;
            std::lock_guard lock(errors->mutex);
            errors->last = line;
        };
        return o;
    });
    std::string error;
    if (!driver_->Start(&error)) {
        failure_ = "the game did not start: " + error;
        driver_.reset();
        return false;
    }
    objects_.clear();
    byLiteral_.clear();
    tapArea_ = nullptr;
    observer_ = std::make_unique<SimObserver>(driver_->game()->engine(), tally_, frame_, *save_);
    // The parameter server's values: a launch applies what an earlier fetch activated, so two
    // fetches bring them in, as a second launch would.
    if (!group_.remote.empty()) {
        for (const auto& [name, value] : group_.remote) Do("remote " + name + " " + std::to_string(value));
        for (int i = 0; i < 2 && Running(); ++i) {
            Do("remote fetch");
            Advance(2, false);
        }
    }
    observer_->Check();
    return true;
}

void SimPlayer::EndSession() {
    if (driver_) {
        if (!driver_->Finished()) driver_->Execute("quit");
        driver_.reset();
    }
    observer_.reset();  // after the game: laps paid at quit are still counted
    tapArea_ = nullptr;
    byLiteral_.clear();
    objects_.clear();
}

std::string SimPlayer::Do(const std::string& command) {
    if (!driver_ || driver_->Finished()) return "error: the game is closed";
    return driver_->Execute(command);
}

bool SimPlayer::Act(const std::string& command) {
    const std::string answer = Do(command);
    if (!Refused(answer)) return true;
    ++tally_.refusals;
    return false;
}

SimPlayer::Watched& SimPlayer::Watch(const char* path) {
    for (const auto& [literal, watched] : byLiteral_)
        if (literal == path) return *watched;
    Watched& w = WatchPath(path);
    byLiteral_.emplace_back(path, &w);
    return w;
}

SimPlayer::Watched& SimPlayer::WatchPath(std::string_view path) {
    // The room's objects live as long as the session; looked up once.
    auto it = objects_.find(path);
    if (it != objects_.end()) return it->second;
    Watched& w = objects_.emplace(std::string(path), Watched{}).first->second;
    SceneObject* o = driver_->game()->engine().FindPath(path);
    w.object = o;
    for (const SceneObject* up = o; up; up = up->Parent()) w.chain.push_back({up});
    return w;
}

bool SimPlayer::Shown(Watched& w) {
    const SceneObject* o = w.object.Get();
    if (!o || !o->ActiveInHierarchy() || o->IsDestroyed()) return false;
    // A faded-out panel (the tutorial's hidden places, the room behind a race) shows nothing.
    for (Watched::Link& link : w.chain) {
        const auto& components = link.object->Components();
        for (; !link.group && link.scanned < components.size(); ++link.scanned)
            link.group = dynamic_cast<const CanvasGroup*>(components[link.scanned].get());
        if (link.group && (link.group->alpha <= 0 || !link.group->interactable)) return false;
    }
    return true;
}

bool SimPlayer::Pressable(const char* path) {
    // Shown and not greyed out: what a player sees of a button before pressing it.
    Watched& w = Watch(path);
    if (!Shown(w)) return false;
    const Button* b = w.object.Get()->GetComponent<Button>();
    return b && b->interactable;
}

bool SimPlayer::AdShowing() { return driver_ && driver_->game() && driver_->game()->adNetwork().Showing().has_value(); }

void SimPlayer::TakeSample() {
    result_.samples.push_back(observer_->Sample(frame_ / kFramesPerSecond));
    framesDone_->fetch_add(kFramesPerMinute, std::memory_order_relaxed);
}

bool SimPlayer::Advance(int64_t frames, bool tapping) {
    const int64_t target = std::min(frame_ + frames, sessionEnd_);
    while (Running() && frame_ < target) {
        int64_t until = std::min(target, (frame_ / kFramesPerMinute + 1) * kFramesPerMinute);
        bool tapNow = false;
        if (tapping && tapEvery_ > 0) {
            const int64_t nextTap = (frame_ + tapEvery_ - 1) / tapEvery_ * tapEvery_;
            // A player taps what is on screen: not while an ad covers it or a race holds the tap area.
            if (nextTap == frame_) {
                // A game that closed itself shows nothing (and its objects are gone).
                if (driver_ && driver_->game() && !AdShowing()) {
                    if (!tapArea_) tapArea_ = &Watch("Canvas/TapScreen");
                    tapNow = Shown(*tapArea_);
                }
            }
            else until = std::min(until, nextTap);
        }
        if (tapNow) {
            // A tap is one press and one frame; a refused one leaves the frame to run.
            static const std::string kTap = "tap";
            if (Refused(Do(kTap))) {
                ++tally_.refusals;
                Do("frames 1");
            }
            ++frame_;
        } else {
            // The line is written into one buffer kept for it: this runs between every two taps.
            char count[24];
            const auto written = std::to_chars(count, count + sizeof count, until - frame_);
            framesLine_.assign("frames ").append(count, written.ptr);
            const std::string answer = Do(framesLine_);
            if (Refused(answer)) {
                failure_ = "frames refused at frame " + std::to_string(frame_) + ": " + answer;
                return false;
            }
            frame_ = until;
        }
        if (frame_ % kFramesPerMinute == 0) {
            TakeSample();
            // A stop waits for the minute to end, so every sample is a whole minute.
            if (stop_ && stop_->load(std::memory_order_relaxed)) stopped_ = true;
        }
    }
    return Running();
}

void SimPlayer::Think() {
    if (!driver_ || driver_->Finished() || !driver_->game()) {
        failure_ = "the game closed by itself at frame " + std::to_string(frame_);
        return;
    }
    AnswerConsent();
    if (AdShowing() || RaceShows()) return;
    if (policy_.claimTimer) ClaimTimer();
    if (policy_.claimDaily) ClaimDaily();
    RunAutorun();
    if (policy_.watchAds) WatchBoostAds();
    BuyUpgrades();
    PlayChallenges();
    if (observer_) observer_->Check();
}

void SimPlayer::AnswerConsent() {
    // The consent window shows a frame after its form opens; until then there is nothing to press.
    if (driver_->game()->consent().FormShowing()) Do(policy_.acceptConsent ? "consent accept" : "consent decline");
}

void SimPlayer::CloseTopmost() {
    // The back key closes the window on top; with none open it asks to quit, and the player stays.
    if (Do("key escape") == "asked") Act("press Canvas/QuitWindow/Panel/Stay");
}

bool SimPlayer::RaceShows() { return Do("race") != "none"; }

void SimPlayer::ClaimTimer() {
    if (!Shown("Canvas/RightBar/Entry1")) return;
    const AdsControl* ads = AdsControl::myInstance(driver_->game()->engine());
    const SceneObject* ready = ads ? ads->rewardReceiveText.Get() : nullptr;
    if (!ready || !ready->ActiveInHierarchy()) return;  // "Ready!" is not on the entry yet
    if (!Act("press Canvas/RightBar/Entry1")) return;
    Advance(1, false);
    Act("press-bound TimerRewardPanel.ReceiveReward");
    Advance(1, false);
    CloseTopmost();
}

void SimPlayer::ClaimDaily() {
    if (!Shown("Canvas/RightBar/Entry0")) return;
    const int64_t day = LocalDayNumber(driver_->game()->clock().LocalTicks());
    if (day == dailyTriedDay_) return;
    dailyTriedDay_ = day;
    if (!Act("press Canvas/RightBar/Entry0")) return;
    Advance(1, false);
    // Only today's slot takes a press; none does once today's gift is taken.
    Do("press-bound SevenDaysRewardControl.Receive");
    Advance(1, false);
    Do("press-bound SevenDaysRewardControl.Close");
}

void SimPlayer::RunAutorun() {
    if (policy_.autorun == SimPolicy::Autorun::Off) return;
    Engine& engine = driver_->game()->engine();
    if (policy_.autorun == SimPolicy::Autorun::Owned && !autorunBought_ &&
        engine.Require<PrefStore>().Get(keys::AutorunUnlocked) != 1 && Shown("Canvas/WindowBar/ShopButton")) {
        // The starter pack owns autorun for good; the desktop's store is simulated, nothing is paid.
        autorunBought_ = true;
        Do("purchase ok");
        if (Act("press Canvas/WindowBar/ShopButton")) {
            Advance(1, false);
            Act("press-bound ShopControl.Purchase 0");
            Advance(2, false);
            CloseTopmost();
        }
    }
    if (policy_.autorun == SimPolicy::Autorun::Ads && Pressable("Canvas/AutorunAds/Button"))
        WatchAd("press Canvas/AutorunAds/Button");
    GameMaster* gm = GameMaster::myInstance(engine);
    const AutorunControl* autorun = gm ? gm->autorun.Get() : nullptr;
    if (autorun && !autorun->autorunToggle && Shown("Canvas/AutorunButton")) Act("press Canvas/AutorunButton");
}

bool SimPlayer::WatchAd(const std::string& press) {
    // The simulated network fills a request at the policy's rate; the draw is the player's own.
    const bool filled = std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < policy_.fillRate;
    Do(filled ? "ad earn" : "ad unavailable");
    if (!Act(press)) return false;
    Advance(1, false);
    // Watched to the end it pays and closes itself; the room stands still meanwhile.
    for (int i = 0; i < 120 && AdShowing() && Running(); ++i) Advance(30, false);
    return filled;
}

void SimPlayer::WatchBoostAds() {
    static const char* const kOffers[] = {"Canvas/GoldBoost/Button", "Canvas/ExpBoost/Button",
                                          "Canvas/DiamondReward/Button"};
    for (const char* offer : kOffers) {
        if (!Running() || AdShowing()) return;
        if (Pressable(offer)) WatchAd(std::string("press ") + offer);
    }
}

void SimPlayer::BuyUpgrades() {
    using U = SimPolicy::Upgrades;
    if (policy_.upgrades == U::None) return;
    const int level = observer_->DisplayedLevel();
    if (level < upgradesBlockedBelow_ || !Shown("Canvas/WindowBar/UpgradeButton")) return;
    PrefStore& prefs = driver_->game()->prefs();
    const int only = policy_.upgrades == U::Speed ? 0 : policy_.upgrades == U::Acceleration ? 1
                   : policy_.upgrades == U::Crit  ? 2 : -1;
    auto wanted = [&]() {
        int best = only;
        if (best < 0)
            for (int i = 0; i < 3; ++i)
                if (knownPrice_[i] >= 0 && (best < 0 || knownPrice_[i] < knownPrice_[best])) best = i;
        return best;
    };
    int64_t gold = prefs.Get(keys::GoldCoin);
    // The prices seen last time: no need to look before the gold reaches the one wanted.
    const int before = wanted();
    if (before >= 0 && knownPrice_[before] >= 0 && gold < knownPrice_[before]) return;
    if (!Act("press Canvas/WindowBar/UpgradeButton")) {
        upgradesBlockedBelow_ = level + 1;  // it reads "Level N": try again after a level
        return;
    }
    for (int bought = 0; bought < 50 && Running(); ++bought) {
        // A shortened price is read as the most it can be: the player buys when sure to afford it.
        for (int i = 0; i < 3; ++i) {
            const int64_t shown = ShownNumberAtMost(Do(std::string("text ") + kPriceLabels[i]));
            if (shown >= 0) knownPrice_[i] = shown;
        }
        const int pick = wanted();
        if (pick < 0 || knownPrice_[pick] < 0 || gold < knownPrice_[pick]) break;
        const int countBefore = prefs.Get(keys::StatUpgradeCount);
        if (!Act(std::string("press ") + kUpgradeButtons[pick])) break;
        if (prefs.Get(keys::StatUpgradeCount) == countBefore) {
            // Taken, but refused by the game (its warning says the gold is short): close the warning.
            ++tally_.refusals;
            knownPrice_[pick] = gold + 1;
            CloseTopmost();
            break;
        }
        gold = prefs.Get(keys::GoldCoin);
        observer_->Check();
    }
    CloseTopmost();
}

void SimPlayer::PlayChallenges() {
    if (policy_.challenges.empty() || !Shown("Canvas/WindowBar/ChallengeButton")) return;
    const ChallengeStageList* list = driver_->game()->engine().Find<ChallengeStageList>();
    const int level = observer_->DisplayedLevel();
    for (RaceKind& kind : raceKinds_) {
        if (level < raceKinds_[kind.first].blockedBelow) continue;
        if (list && kind.type && observer_->Stages(kind.stagesKey) >= static_cast<int>(list->stages.Of(*kind.type).size()))
            continue;  // every stage of the kind is won
        PlayRace(kind);
        return;  // one race a look
    }
}

void SimPlayer::PlayRace(RaceKind& raceKind) {
    const std::string& kind = raceKind.name;
    int& blockedBelow = raceKinds_[raceKind.first].blockedBelow;
    const int level = observer_->DisplayedLevel();
    const int stage = observer_->Stages(raceKind.stagesKey);
    if (!Act("race start " + kind + " " + std::to_string(stage))) {
        blockedBelow = level + 1;
        return;
    }
    for (int attempt = 0; attempt < 20 && Running(); ++attempt) {
        for (int i = 0; i < 120 && Running() && Do("active PVEGameSceneControl.gameStartButton") != "true"; ++i)
            Advance(10, false);
        if (!Act("press-bound PVEGameSceneControl.ReadyGoClick")) break;
        std::string state;
        for (int i = 0; i < 3600 && Running(); ++i) {
            Advance(30, true);
            state = Do("race");
            if (state.find("result running") == std::string::npos) break;
        }
        if (state.find("result running") != std::string::npos && Running()) {
            Act("press-bound PVEGameSceneControl.EndGameTimeOut");  // half an hour is enough: give up
            Advance(2, false);
            state = Do("race");
        }
        if (state.find("result won") != std::string::npos) {
            observer_->Note("stage:" + kind + ":" + std::to_string(stage));
            for (int i = 0; i < 20 && Running() && Do("active PVEGameSceneControl.win") != "true"; ++i) Advance(15, false);
            bool claimed = false;
            if (policy_.watchAds) {
                Advance(3 * kFramesPerSecond, false);  // "Claim x5" shows a moment after the panel
                if (Running() && Do("active PVEGameSceneControl.adsButton") == "true")
                    claimed = WatchAd("press PVEGameSceneControl.adsButton");
            }
            if (!claimed && Running() && Do("race") != "none") Act("press-bound PVEGameSceneControl.ReceiveReward");
            break;
        }
        if (state.find("result lost") == std::string::npos) break;
        for (int i = 0; i < 20 && Running() && Do("active PVEGameSceneControl.lose") != "true"; ++i) Advance(15, false);
        if (Do("active PVEGameSceneControl.onlyRetry") == "true") {
            // The first race of the tutorial offers nothing but another try.
            Act("press-bound PVEGameSceneControl.Retry");
            continue;
        }
        Act("press-bound PVEGameSceneControl.CheckSale");
        blockedBelow = level + 1;  // lost: try again after a level
        break;
    }
    for (int i = 0; i < 20 && Running() && RaceShows(); ++i) Advance(15, false);
    observer_->Check();
}

SimPlayerResult SimPlayer::Run() {
    tally_.last.level = 1;  // before the first start: a new player
    int64_t lastSampled = 0;
    auto fillClosed = [&](int64_t upTo) {
        // While the game is closed nothing changes: each minute repeats the last numbers.
        for (int64_t m = (lastSampled / kFramesPerMinute + 1) * kFramesPerMinute; m <= upTo; m += kFramesPerMinute) {
            SimSample s = tally_.last;
            s.timeS = m / kFramesPerSecond;
            s.goldEarned = tally_.goldEarned;
            s.laps = tally_.laps;
            s.refusals = tally_.refusals;
            result_.samples.push_back(s);
            framesDone_->fetch_add(kFramesPerMinute, std::memory_order_relaxed);
            lastSampled = m;
            if (stop_ && stop_->load(std::memory_order_relaxed)) {
                stopped_ = true;
                return;
            }
        }
    };
    const std::vector<Session> sessions = Sessions();
    for (size_t i = 0; i < sessions.size() && !stopped_ && failure_.empty(); ++i) {
        fillClosed(sessions[i].begin);
        if (stopped_) break;
        frame_ = sessions[i].begin;
        sessionEnd_ = sessions[i].end;
        const int64_t now = group_.startTicks + frame_ * kTicksPerSecond / kFramesPerSecond;
        if (!StartSession(static_cast<int>(i), now)) break;
        const int64_t thinkEvery =
            std::max<int64_t>(1, static_cast<int64_t>(policy_.thinkSeconds * static_cast<double>(kFramesPerSecond)));
        nextThink_ = frame_;
        while (Running()) {
            if (frame_ >= nextThink_) {
                Think();
                nextThink_ = frame_ + thinkEvery;
                continue;
            }
            Advance(nextThink_ - frame_, true);
        }
        lastSampled = frame_ / kFramesPerMinute * kFramesPerMinute;
        result_.playedFrames += frame_ - sessions[i].begin;
        EndSession();
    }
    if (!stopped_ && failure_.empty()) fillClosed(totalFrames_);
    if (!failure_.empty()) {
        std::lock_guard lock(errors_->mutex);
        if (!errors_->last.empty()) failure_ += " (the game's last error: " + errors_->last + ")";
    }
    result_.events = tally_.events;
    result_.complete = !stopped_ && failure_.empty();
    result_.error = failure_;
    return std::move(result_);
}

}  // namespace zt::sim
