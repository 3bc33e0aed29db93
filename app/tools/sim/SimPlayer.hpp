#pragma once
// One simulated player: the real game, headless, played by a policy for the group's span of
// time. Every action goes through the headless driver's commands, as a script's player
// would type them; the observer only watches. Sessions close the game and start it again
// later on the wall clock the game reads.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/tools/sim/SimObserver.hpp"
#include "app/tools/sim/SharedPrefStore.hpp"
#include "app/tools/sim/SimPlan.hpp"
#include "challenges/RunningType.hpp"

#include "platform/engine/Ref.hpp"

namespace zt {
class CanvasGroup;
class HeadlessDriver;
class MemoryPrefStore;
class SceneObject;
}

namespace zt::sim {

struct SimPlayerResult {
    std::vector<SimSample> samples;  // one per game minute, from minute 1
    std::vector<SimEvent> events;
    int64_t playedFrames = 0;  // frames the game ran (not the minutes it was closed)
    bool complete = false;  // false: stopped early, or failed (see error)
    std::string error;
};

class SimPlayer {
public:
    static constexpr int64_t kFramesPerSecond = 60;
    static constexpr int64_t kFramesPerMinute = 60 * kFramesPerSecond;

    // `scratch` is a folder of its own for the game's files; `stop` ends the run at the next
    // minute; `framesDone` counts the frames simulated, for the progress line.
    SimPlayer(const RunGroup& group, int player, std::filesystem::path scratch, const std::atomic<bool>* stop,
              std::atomic<int64_t>* framesDone);
    ~SimPlayer();

    SimPlayerResult Run();

private:
    struct Session {
        int64_t begin, end;  // frames since the first start
    };

    // An object the player looks at, with what can hide it: itself and its ancestors, each
    // with its first canvas group once one is attached. Components are only ever added, so
    // a group found stays the first and only the components added since are looked at.
    struct Watched {
        struct Link {
            const SceneObject* object;
            const CanvasGroup* group = nullptr;
            size_t scanned = 0;
        };
        Ref<SceneObject> object;  // unset: never there, or gone
        std::vector<Link> chain;
    };

    struct LogTail {
        std::mutex mutex;  // services log from their own threads
        std::string last;
    };

    const RunGroup& group_;
    const SimPolicy& policy_;
    int player_;
    std::filesystem::path scratch_;
    const std::atomic<bool>* stop_;
    std::atomic<int64_t>* framesDone_;
    std::mt19937_64 rng_;
    std::shared_ptr<SimSave> save_;
    std::shared_ptr<LogTail> errors_;
    std::unique_ptr<HeadlessDriver> driver_;
    std::unique_ptr<SimObserver> observer_;
    SimTally tally_;
    SimPlayerResult result_;
    int64_t frame_ = 0;
    int64_t totalFrames_ = 0;
    int64_t sessionEnd_ = 0;
    int64_t tapEvery_ = 0;   // frames between taps; 0: no taps
    int64_t nextThink_ = 0;
    bool stopped_ = false;
    std::string failure_;
    // What the player learnt: the prices last seen, and buttons refused until a level.
    int64_t knownPrice_[3] = {-1, -1, -1};
    int upgradesBlockedBelow_ = 0;
    // The policy's race kinds, read once: a kind named twice shares its first entry's block.
    struct RaceKind {
        std::string name;
        std::optional<RunningType> type;
        const SaveKey<int>* stagesKey;
        size_t first;  // the entry holding the kind's block
        int blockedBelow = std::numeric_limits<int>::min();  // not before this level
    };
    std::vector<RaceKind> raceKinds_;
    int64_t dailyTriedDay_ = -1;
    bool autorunBought_ = false;
    std::map<std::string, Watched, std::less<>> objects_;  // the room's objects, found once a session
    // The paths looked at are literals: found again by their address, without comparing text.
    std::vector<std::pair<const char*, Watched*>> byLiteral_;
    Watched* tapArea_ = nullptr;  // looked at before every tap
    std::string framesLine_;

    std::vector<Session> Sessions() const;
    bool StartSession(int index, int64_t nowTicks);
    void EndSession();
    std::string Do(const std::string& command);
    bool Act(const std::string& command);  // false (and one refusal counted) when the game refuses
    Watched& WatchPath(std::string_view path);
    // `path` must be a string literal: it is found again by its address. Other paths: WatchPath.
    Watched& Watch(const char* path);
    static bool Shown(Watched& w);
    bool Shown(const char* path) { return Shown(Watch(path)); }
    bool Pressable(const char* path);
    // Runs `frames` frames (tapping on the policy's beat while `tapping`), sampling every
    // minute; false once the session or the run has to end.
    bool Advance(int64_t frames, bool tapping);
    bool Running() const { return !stopped_ && failure_.empty() && frame_ < sessionEnd_; }
    void Think();
    void AnswerConsent();
    void ClaimTimer();
    void ClaimDaily();
    void RunAutorun();
    void WatchBoostAds();
    bool WatchAd(const std::string& press);
    void BuyUpgrades();
    void PlayChallenges();
    void PlayRace(RaceKind& kind);
    bool RaceShows();
    void CloseTopmost();
    void TakeSample();
    bool AdShowing();
};

}  // namespace zt::sim
