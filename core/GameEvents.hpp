#pragma once
// What the run loop tells the features built on it. Features subscribe in Awake and end their
// subscriptions in OnDestroy; the run loop never names them. Each channel says when it is
// published and in which order its subscribers run (Event: ascending priority, ties in
// subscription order). One set per engine: GameEvents::Of(engine).
#include <cstdint>

#include "core/ModeGame.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Event.hpp"

namespace zt {

enum class Currency : int32_t { Gold = 0, Diamond = 1 };

struct LapPaid {
    int32_t gold;  // as paid, boosts and equipment included
    int32_t exp;
};

struct LevelReached {
    int32_t reached;  // the level this level-up entered
    int32_t level;    // the level held now, after every nested level-up
};

struct MetersRun {
    float speed;  // the runner's speed this frame, m/s; the frame's meters are speed x frame time
    ModeGame mode;
};

struct CurrencyChanged {
    Currency currency;
    int32_t amount;  // the stored amount after the change
};

// Priorities of the level-up subscribers whose order is fixed: the second cat is granted
// before the window bar re-checks its locks.
inline constexpr int kLevelReachedSecondCat = 10;
inline constexpr int kLevelReachedWindowBar = 11;

// Priorities of the meters subscribers: the lifetime distance first, then the race.
inline constexpr int kMetersRunAchievementDistance = 10;
inline constexpr int kMetersRunRace = 20;

struct GameEvents {
    static GameEvents& Of(Engine& engine) { return engine.Shared<GameEvents>(); }

    // After a lap's payment is saved, its level-ups done and the top bar refreshed (also for
    // laps paid at quit). Subscription order.
    Event<LapPaid> lapPaid;
    // Once per level gained, after the level-ups nested in it have returned, so a reward that
    // climbs several levels publishes the highest level first. "Level" is already saved.
    // kLevelReachedSecondCat, then kLevelReachedWindowBar.
    Event<LevelReached> levelReached;
    // Every frame the runner reports, before the room's lap takes the meters, in every mode.
    // kMetersRunAchievementDistance, then kMetersRunRace (which acts in race modes only).
    Event<MetersRun> metersRun;
    // Right after a new amount of gold or diamonds is saved, before the top bar shows it.
    // Subscription order.
    Event<CurrencyChanged> currencyChanged;
    // When the game master's run mode takes a different value. Subscription order.
    Event<ModeGame> runModeChanged;
    // At the end of the game master's Start: currencies loaded, top bar shown. Subscription order.
    Event<> sceneStarted;
};

}  // namespace zt
