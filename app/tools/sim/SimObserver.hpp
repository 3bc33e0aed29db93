#pragma once
// Watches one session of a simulated player without touching it: the gold paid, the laps,
// the levels and unlocks as they happen, and the numbers of each minute's sample. What it
// counts lives in a SimTally, which outlives the sessions of the player.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/tools/sim/SharedPrefStore.hpp"
#include "core/GameEvents.hpp"
#include "platform/prefs/SaveKey.hpp"

namespace zt {
class Engine;
class PrefStore;
}

namespace zt::sim {

struct SimSample {
    int64_t timeS = 0;
    int64_t gold = 0, diamonds = 0, level = 0, experience = 0, laps = 0, upgrades = 0, boostsActive = 0,
            stagesCleared = 0, adsWatched = 0, refusals = 0, goldEarned = 0;
};

struct SimEvent {
    int64_t frame = 0;  // 1/60 s since the player's first start
    std::string name;
};

struct SimTally {
    int64_t goldEarned = 0;
    int64_t laps = 0;
    int64_t refusals = 0;
    std::set<std::string> seen;  // events already written: each is written the first time only
    std::vector<SimEvent> events;
    SimSample last;  // the last sample taken, repeated while the game is closed
};

class SimObserver {
public:
    // `frame` is the player's clock, read when something happens; `save`, the store the game
    // was given, read directly where the observer looks every frame.
    SimObserver(Engine& engine, SimTally& tally, const int64_t& frame, const SimSave& save);
    SimObserver(const SimObserver&) = delete;
    SimObserver& operator=(const SimObserver&) = delete;

    // Notes what the screen shows now: unlocks in force, a first upgrade. Called at the start
    // of a session and after a player's action.
    void Check();
    // Records `name` the first time it happens.
    void Note(const std::string& name);
    // The numbers of this moment.
    SimSample Sample(int64_t timeS);
    // The game's displayed level (saved level + 1).
    int DisplayedLevel() const;
    int StagesOf(const std::string& kind) const { return Stages(StageKey(kind)); }
    // The saved count of stages won of a race kind (null: no such kind), and that count (0
    // for no kind).
    static const SaveKey<int>* StageKey(std::string_view kind);
    int Stages(const SaveKey<int>* key) const;

private:
    Engine& engine_;
    PrefStore& prefs_;
    SimTally& tally_;
    const int64_t& frame_;
    const SimSave& save_;
    const PrefValue* gold_ = nullptr;  // the stored gold's value, once written (it stays put)
    int64_t knownGold_ = 0;
    unsigned noted_ = 0;  // the notes of Check already made, one bit each
    Event<LapPaid>::Subscription laps_;
    Event<LevelReached>::Subscription levels_;
    Event<CurrencyChanged>::Subscription currency_;

    int64_t StoredGold();
    void Paid(int64_t gold);
};

}  // namespace zt::sim
