// The timer reward: the main screen's real-time countdown in the bar's timed-gift entry, the
// window that pays the ladder, and what happens once all ten are taken.
#include <string>

#include <gtest/gtest.h>

#include "ads/AdsControl.hpp"
#include "core/CanvasComponentList.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Text.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "retention/TimerRewardPanel.hpp"
#include "tests/support/HeadlessGame.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt::test {
namespace {

class TimerRewardTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.25f;  // exact in binary: four frames a second
    TempFolder dir{"zt-timer-reward"};
    std::unique_ptr<Game> game;
    Engine* e = nullptr;
    AdsControl* ads = nullptr;

    // A player with the timed-gift entry unlocked and these saved values.
    void Start(std::map<std::string, int> ints = {}, float rewardTimer = -1) {
        ConsentOnRecord(dir.Path());
        ints["Level"] = 9;
        game = StartHeadlessGame(dir.Path(), ints);
        ASSERT_TRUE(game);
        if (rewardTimer >= 0) game->prefs().SetFloat("RewardTimer", rewardTimer);
        e = &game->engine();
        ads = AdsControl::myInstance(*e);
        ASSERT_NE(ads, nullptr);
        game->Step(kFrame);
    }
    void TearDown() override {
        if (game) game->Quit();
    }
    // Real seconds of frames; game time runs at whatever scale is set.
    void Seconds(float s) {
        for (float t = 0; t < s; t += kFrame) game->Step(kFrame);
    }
    SceneObject* Find(const std::string& path) { return e->FindPath(path); }
    bool Shown(const std::string& path) {
        SceneObject* o = Find(path);
        return o && o->ActiveInHierarchy() && !o->IsDestroyed();
    }
    std::string Label(const std::string& path) { return Find(path)->GetComponent<Text>()->text; }
    // Opens the window through the bar's entry, as a player does.
    TimerRewardPanel* Open() {
        SceneObject* entry = Find("Canvas/RightBar/Entry1");
        if (!entry || !e->Press(*entry->GetComponent<Button>())) return nullptr;
        game->Step(kFrame);
        SceneObject* w = Find("Canvas/TimerRewardWindow");
        return w ? w->GetComponent<TimerRewardPanel>() : nullptr;
    }
    bool Claim() {
        SceneObject* b = Find("Canvas/TimerRewardWindow/Panel/Claim");
        const bool pressed = b && e->Press(*b->GetComponent<Button>());
        game->Step(kFrame);
        return pressed;
    }
    float Saved(const char* key) { return game->prefs().GetFloat(key, -1); }
    int SavedInt(const char* key) { return game->prefs().GetInt(key, 0); }
};

TEST_F(TimerRewardTest, TheFirstRewardIsDueSixtySecondsAfterTheFirstStart) {
    Start();
    const std::string time = "Canvas/RightBar/Entry1/Countdown/Time";
    EXPECT_EQ(Label(time), "1m");
    Seconds(59);
    EXPECT_EQ(Label(time), "1s");
    EXPECT_FALSE(Shown("Canvas/RightBar/Entry1/Countdown/Ready"));
    Seconds(1);
    EXPECT_TRUE(Shown("Canvas/RightBar/Entry1/Countdown/Ready"));
    EXPECT_FALSE(Shown(time));

    ASSERT_NE(Open(), nullptr);
    // The saved wait is over, so the window is ready at once, showing the first step.
    EXPECT_TRUE(Shown("Canvas/TimerRewardWindow/Panel/Rewards/Step0"));
    EXPECT_FALSE(Shown("Canvas/TimerRewardWindow/Panel/Rewards/Step1"));
    EXPECT_TRUE(Shown("Canvas/TimerRewardWindow/Panel/Claim/Ready"));
    ASSERT_TRUE(Claim());
    EXPECT_FALSE(Shown("Canvas/TimerRewardWindow"));
    EXPECT_FLOAT_EQ(Saved("AutorunAdsTime"), 180);
    EXPECT_EQ(ads->buffGoldAds, 0);
    EXPECT_EQ(SavedInt("RewardTimerProgressStep"), 1);
    // The main countdown restarted from the new wait, one countdown only.
    EXPECT_EQ(Label(time), "1m");
    Seconds(10);
    EXPECT_FLOAT_EQ(Saved("RewardTimer"), 50);
    EXPECT_EQ(Label(time), "50s");
}

TEST_F(TimerRewardTest, EachClaimPaysItsRungAndSetsTheNextWait) {
    struct Rung {
        bool autorun, doubled;
        float nextWait;
    };
    const Rung ladder[10] = {{true, false, 60},  {false, true, 60}, {true, false, 120}, {false, true, 300},
                             {true, true, 600},  {true, true, 600}, {true, true, 600},  {true, true, 600},
                             {true, true, 600},  {true, true, 599'999'936.0f}};
    Start({}, 0);
    // Game time stopped: the boosts granted hold their seconds, the window counts regardless.
    e->time().timeScale = 0;
    for (int step = 0; step < 10; ++step) {
        game->prefs().SetInt("RewardTimerProgressStep", step);
        game->prefs().SetFloat("RewardTimer", 0);
        for (const char* k : {"AutorunAdsTime", "GoldBuffX2AdsTime", "ExpBuffX2AdsTime"}) game->prefs().SetFloat(k, 0);
        ASSERT_NE(Open(), nullptr) << "claim " << step + 1;
        EXPECT_TRUE(Shown("Canvas/TimerRewardWindow/Panel/Rewards/Step" + std::to_string(step)));
        ASSERT_TRUE(Claim()) << "claim " << step + 1;
        const Rung& r = ladder[step];
        const std::string where = "claim " + std::to_string(step + 1);
        EXPECT_FLOAT_EQ(Saved("AutorunAdsTime"), r.autorun ? 180 : 0) << where;
        EXPECT_FLOAT_EQ(Saved("GoldBuffX2AdsTime"), r.doubled ? 180 : 0) << where;
        EXPECT_FLOAT_EQ(Saved("ExpBuffX2AdsTime"), r.doubled ? 180 : 0) << where;
        EXPECT_FLOAT_EQ(Saved("RewardTimer"), r.nextWait) << where;
        EXPECT_EQ(SavedInt("RewardTimerProgressStep"), step + 1) << where;
    }
    EXPECT_FLOAT_EQ(Saved("RewardTimer"), 599'999'936.0f);
    // The tenth claim ends the feature: the bar's entry goes at once, not at the next level.
    EXPECT_FALSE(Shown("Canvas/RightBar/Entry1"));
}

TEST_F(TimerRewardTest, AWindowOpenedAfterTheTenthShowsNoStepAndPaysNothing) {
    Start({{"RewardTimerProgressStep", 10}}, 0);
    ads->OpenRewardTimerWindow();
    game->Step(kFrame);
    SceneObject* w = Find("Canvas/TimerRewardWindow");
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(Shown("Canvas/TimerRewardWindow/Panel/Rewards/Step" + std::to_string(i)));
    EXPECT_TRUE(Claim());
    EXPECT_EQ(SavedInt("RewardTimerProgressStep"), 10);
    EXPECT_FLOAT_EQ(Saved("RewardTimer"), 0);
    EXPECT_FLOAT_EQ(Saved("AutorunAdsTime"), 0);
}

TEST_F(TimerRewardTest, TheWindowCountsInRealSecondsAndCannotClaimBeforeZero) {
    for (const float scale : {4.0f, 0.0f}) {  // fast-forwarded, and paused as during an ad
        SCOPED_TRACE(scale);
        Start({}, 10);
        TimerRewardPanel* panel = Open();
        ASSERT_NE(panel, nullptr);
        e->time().timeScale = scale;
        EXPECT_EQ(Label("Canvas/TimerRewardWindow/Panel/Time"), "10s");
        EXPECT_TRUE(Shown("Canvas/TimerRewardWindow/Panel/Claim/Waiting"));
        EXPECT_FALSE(Claim()) << "the claim button is not interactable while waiting";
        panel->ReceiveReward();  // nor does the claim pay when reached another way
        EXPECT_EQ(SavedInt("RewardTimerProgressStep"), 0);
        Seconds(5);
        EXPECT_EQ(Label("Canvas/TimerRewardWindow/Panel/Time"), "5s");
        EXPECT_EQ(Label("Canvas/RightBar/Entry1/Countdown/Time"), "5s") << "the main countdown keeps the same pace";
        EXPECT_FALSE(Shown("Canvas/TimerRewardWindow/Panel/Claim/Ready"));
        Seconds(5);
        EXPECT_EQ(Label("Canvas/TimerRewardWindow/Panel/Time"), "0s");
        EXPECT_TRUE(Shown("Canvas/TimerRewardWindow/Panel/Claim/Ready"));
        EXPECT_TRUE(Claim());
        EXPECT_EQ(SavedInt("RewardTimerProgressStep"), 1);
        game->Quit();
        game.reset();
    }
}

}  // namespace
}  // namespace zt::test
