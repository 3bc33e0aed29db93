#pragma once
// Evaluates every achievement goal once a second, drives the main screen's notice icon and
// keeps the lifetime distance ("DistanceRun") and the play time ("PlayTimeCount"). It lives on
// an object that is active from the first frame, since the run loop feeds it every frame.
#include <cstdint>
#include <string>

#include "core/GameEvents.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/engine/TypeRegistry.hpp"
#include "platform/prefs/SaveKey.hpp"
#include "retention/AchievementControl.hpp"

namespace zt {

class PrefStore;

class AchivementChecker : public Component {
    ZT_COMPONENT(AchivementChecker)
    ZT_SCENE_WIDE(AchivementChecker)
public:
    // Goal positions in the row list; 3, 6 and 7 are rows no check touches.
    static constexpr int kLevel = 0, kDistance = 1, kPVE = 2, kCollectionUpgrade = 4, kStatUpgrade = 5,
                         kTimePlay = 8, kWatchedAds = 9;
    static constexpr int kGoalCount = 7;
    static constexpr int kGoals[kGoalCount] = {kLevel, kDistance, kPVE, kCollectionUpgrade, kStatUpgrade, kTimePlay,
                                              kWatchedAds};

    Ref<AchievementControl> achieve;
    Ref<SceneObject> achieveNoticeIcon;
    double distance = 0;  // lifetime meters

    static AchivementChecker* myInstance(Engine& engine);

    void Awake() override;
    void OnEnable() override;
    // Once more when the scene is wired, so the rows and the icon are right on the first frame.
    void Start() override;
    void OnDestroy() override;

    // The one-second tick: one more second of play time, then Evaluate.
    void CheckData();
    // Saves the distance, checks every goal in order, shows the notice icon when any goal
    // is claimable and re-translates a row's goal text whose target moved. Counts no play time.
    void Evaluate();

    bool CheckLevelAchievement(int index);
    bool CheckDistanceAchievement(int index);
    bool CheckPVEAchievement(int index);
    bool CheckCollectionUpgradeAchievement(int index);
    bool CheckStatUpgradeAchieve(int index);
    bool CheckTimePlayAchieve(int index);
    bool CheckWatchedAdsAchieve(int index);

    static double GetDistanceTable(int index);
    static int TimeTable(int index);
    // The tier a distance tier is stored as: 9 below 10, a multiple of 10 moves to the next.
    static int32_t NormalisedDistanceTier(int32_t tier);
    // The saved-state key of a goal's tier, and the tier a claim reads for `pref` when
    // nothing is saved yet (1 for a key that is no goal's).
    static const SaveKey<int>* GoalKey(int index);
    static int32_t TierDefault(const std::string& pref);
    // One goal as the saved state stands, read without writing anything (the distance tier
    // as it will be normalised).
    struct GoalState {
        int32_t tier = 0;
        double progress = 0;  // the measure: level, meters, stages, counts, seconds
        double target = 0;    // what the measure must reach
        bool claimable = false;
    };
    GoalState State(int index) const;

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, achieve);
        ZT_FIELD(b, achieveNoticeIcon);
        ZT_FIELD(b, distance);
        ZT_OP(b, CheckData);
        ZT_OP(b, Evaluate);
    }

private:
    PrefStore& Prefs() const;
    Achive* Goal(int index, const SaveKey<int>& key);
    // The goals whose row compares the count itself (level, first clears).
    bool CheckByCount(int index, const SaveKey<int>& key, int goal);
    // Shows one goal on its row: the reward, the claim state, the next target and the progress.
    void ShowProgress(Achive* row, const std::string& target, const std::string& progress);
    bool Show(Achive* row, bool claimable, const std::string& target, const std::string& progress);
    void LoadDistance();
    Event<MetersRun>::Subscription meters_;
};

}  // namespace zt
