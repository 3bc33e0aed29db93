/*
 * Checks how remote settings turn into saved values, room state and log lines, and how the unlock
 * table is parsed. The table tests call the loader directly. The launch tests queue the fake
 * service's callbacks and run them by hand, because a completion applies whichever set is active
 * at that moment and the activation it triggers only joins the queue behind it. Running completion
 * 2 before or after that activation therefore decides whether it sees defaults or remote values.
 * The late-decision and limit tests skip the fetch and call the deciding methods on a built room.
 * Store reads mostly pass -1 as the fallback, so an expected -1 means the key was never written.
 */
#include <deque>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/remote_config/FakeRemoteConfigService.hpp"
#include "platform/tables/TableReader.hpp"
#include "retention/ChangeGameFromRemoteConfig.hpp"
#include "retention/RemoteConfig.hpp"
#include "retention/UnlockFeature.hpp"
#include "tests/support/RoomFixture.hpp"

namespace zt::test {
namespace {

// Reads the shipped table from the source tree, so editing that CSV can change what these tests
// expect. A file that cannot be opened raises nothing here and simply yields empty text for the
// loader. The check is an EXPECT because a fatal ASSERT cannot be used in a function that returns
// a value.
std::vector<UnlockFeature> AuthoredRows() {
    std::ifstream in(std::string(ZT_SOURCE_DIR) + "/content/data/unlock_features.csv");
    std::stringstream ss;
    ss << in.rdbuf();
    std::vector<UnlockFeature> rows;
    std::string error;
    EXPECT_TRUE(LoadUnlockFeatures(TableReader("unlock_features.csv", ss.str()), rows, &error)) << error;
    return rows;
}

TEST(RemoteConfigUnlockTable, AuthoredRowsLoadWithTheGentleFirstFlow) {
    const auto rows = AuthoredRows();
    // Fatal, since rows[0] is read next. Three rows are the minimum because another test selects
    // flow 2 and reads row 2.
    ASSERT_GE(rows.size(), 3u);
    const UnlockFeature& r = rows[0];
    EXPECT_EQ(r.Upgrade_Unlock, 2);
    EXPECT_EQ(r.Collect_Shop_Unlock, 4);
    EXPECT_EQ(r.PVE_Sprint_Unlock, 3);
    EXPECT_EQ(r.PVE_30s_Unlock, 5);
    EXPECT_EQ(r.PVE_Durable_Unlock, 7);
    EXPECT_EQ(r.PVE_Hurdle_Unlock, 9);
}

// Each body is appended to a valid header, so only the data rows are at fault. The last body is
// empty: a table with a header and no rows must be refused too.
TEST(RemoteConfigUnlockTable, AuthoringSlipsFailTheLoadAndKeepTheOldRows) {
    const char* header = "flow,upgrade,collect_shop,pve_sprint,pve_30s,pve_durable,pve_hurdle\n";
    for (const char* body : {"0,2,4,3,5,7\n",          // a column short
                             "0,2,4,3,5,7,x\n",        // not a number
                             "1,2,4,3,5,7,9\n",        // flows must count from 0
                             "0,2,4,3,5,7,9\n0,1,1,1,1,1,1\n",  // a flow twice
                             "0,2,4,3,5,7,99999999999\n",       // beyond 32 bits
                             ""}) {
        // A marker row of fives, a value none of the bodies contains in the upgrade column.
        // Finding it unchanged afterwards shows that a failed load leaves the caller's rows alone,
        // even when an earlier line parsed well, as in the repeated flow case.
        std::vector<UnlockFeature> rows = {UnlockFeature{5, 5, 5, 5, 5, 5}};
        std::string error;
        EXPECT_FALSE(LoadUnlockFeatures(TableReader("unlock_features.csv", std::string(header) + body), rows, &error)) << body;
        EXPECT_FALSE(error.empty()) << body;
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].Upgrade_Unlock, 5);
    }
}

// Holds the service callbacks back so that a test can step through them. A launch leaves two fetch
// completions in the queue, and running one may append an activation behind the other.
class RemoteConfigTest : public RoomFixture {
protected:
    // Completions wait here, so a test decides the order in which they reach the game.
    std::deque<std::function<void()>> pending;
    FakeRemoteConfigService service{[this](std::function<void()> fn) { pending.push_back(std::move(fn)); }};
    // Null until Launch has built the room, so tests must call Launch before they touch it.
    RemoteConfig* rc = nullptr;

    // The service is provided before the room is built, so it is already in place when
    // RemoteConfig first runs. Values a test wants seen at launch, saved or remote, must be set
    // before this call.
    void Launch() {
        engine.Provide<RemoteConfigService>(&service);
        BuildRoom([&] {
            SceneObject* o = engine.CreateRoot("Remote");
            rc = o->AddComponent<RemoteConfig>();
            rc->unlockFeaturesConditions = AuthoredRows();
            rc->changeGame = o->AddComponent<ChangeGameFromRemoteConfig>();
        });
        // One frame is enough for both launch fetches to be requested; their completions now wait
        // in pending.
        Frames(1);
    }
    // The callback is moved out and popped before it runs, because it may push new work onto the
    // same queue. On an empty queue the ASSERT leaves only this helper, and the calling test
    // carries on.
    void PumpOne() {
        ASSERT_FALSE(pending.empty());
        auto fn = std::move(pending.front());
        pending.pop_front();
        fn();
    }
    // Also runs work queued by the callbacks themselves, strictly in arrival order. After a launch
    // that means completion 2 runs before the activation queued by completion 1.
    void PumpAll() {
        while (!pending.empty()) PumpOne();
    }
    // Fetch 1 completes, its set is activated, then fetch 2 completes.
    void FirstFetchActivatesBeforeSecond() {
        // The queue goes from [completion 1, completion 2] to [completion 2, activation 1] after
        // the first pump. Completion 2 is lifted out so that the activation runs ahead of it; a
        // plain PumpAll would let both completions read the defaults.
        ASSERT_EQ(pending.size(), 2u);
        PumpOne();                     // completion 1
        auto second = std::move(pending.front());
        pending.pop_front();
        PumpOne();                     // activation of set 1
        second();                      // completion 2
    }
};

TEST_F(RemoteConfigTest, FirstLaunchOfflineAppliesTheDefaults) {
    service.SetOffline(true);
    Launch();
    EXPECT_EQ(service.FetchCount(), 2);
    PumpAll();
    EXPECT_EQ(rc->completions, 2);
    EXPECT_EQ(rc->tutoToggle, 1);
    EXPECT_EQ(store.GetInt("Tutorial_Toggle", -1), 1);
    // With the tutorial toggle at its default of 1, the tutorial progress key is left unwritten.
    EXPECT_EQ(store.GetInt("TutorialAtStart", -1), -1);
    EXPECT_EQ(store.GetInt("Ads_Inter_Delay", -1), 30);
    EXPECT_EQ(store.GetInt("CurrentCharacter", -1), 0);
    EXPECT_EQ(store.GetInt("Blossom Character Unlock", -1), 1);
    EXPECT_EQ(store.GetInt("Harle Character Unlock", -1), 0);
    // Defaults grant a cat but do not mark the decision as made, so a remote value that arrives
    // later can still replace it. The background marker below follows the same rule.
    EXPECT_EQ(store.GetInt("FirstDecideCharacterFromRemote", -1), -1);
    // Ownership keys number backgrounds from 1 while LastBackground is an index from 0, so
    // "Background 1" pairs with 0.
    EXPECT_EQ(store.GetInt("Background_Background 1", -1), 1);
    EXPECT_EQ(store.GetInt("LastBackground", -1), 0);
    EXPECT_EQ(store.GetInt("FirstDecideBackgroundFromRemote", -1), -1);
    EXPECT_EQ(rc->unlockFeatureFlow, 0);
    EXPECT_EQ(store.GetInt("UnlockFeatureFlow", -1), 0);
    EXPECT_EQ(rc->GetUnlockFeatureType().Upgrade_Unlock, 2);
    EXPECT_EQ(store.GetInt("VersionConfig", -1), -1);  // held, never saved
    EXPECT_EQ(store.GetInt("PVE_UI_Type", -1), -1);
    EXPECT_EQ(player->curentCharacter.Get(), cats[0]);
    EXPECT_TRUE(Logged("Fetch failed for unknown reason"));
}

TEST_F(RemoteConfigTest, RemoteCatArrivesAtTheSecondCompletionAndStaysFinal) {
    service.SetRemoteValue("First_Character", 1);
    // 86,400,000 ms is exactly one day after the epoch, which gives the 1970-01-02 00:00:00
    // expected in the log.
    service.SetNowMs(86'400'000);
    Launch();
    PumpOne();  // completion 1 applies the defaults; its set is activated next
    EXPECT_EQ(store.GetInt("CurrentCharacter", -1), 0);
    EXPECT_EQ(store.GetInt("Harle Character Unlock", -1), 0);
    // The same reordering as FirstFetchActivatesBeforeSecond, written out so that the state can be
    // checked between the steps.
    auto second = std::move(pending.front());
    pending.pop_front();
    PumpOne();  // activation
    EXPECT_TRUE(Logged("Remote data loaded and ready (last fetch time 1970-01-02 00:00:00 UTC)."));
    second();  // completion 2 sees the activated set
    EXPECT_EQ(store.GetInt("CurrentCharacter", -1), 1);
    EXPECT_EQ(store.GetInt("Harle Character Unlock", -1), 1);
    EXPECT_EQ(store.GetInt("Blossom Character Unlock", -1), 0);
    EXPECT_EQ(store.GetInt("FirstDecideCharacterFromRemote", -1), 1);
    EXPECT_EQ(player->curentCharacter.Get(), cats[1]);
    PumpAll();

    service.SetRemoteValue("First_Character", 0);
    // Two rounds, because a completion reads the set that is active before its own activation
    // runs: the first round brings the new value in and the second reads it.
    for (int i = 0; i < 2; ++i) {
        rc->CallTest();
        PumpAll();
    }
    // Shows that the new remote value 0 really was read. Without this check, the unchanged cat
    // below could just mean that the value never arrived.
    EXPECT_EQ(rc->firstPlayerIndex, 0);
    EXPECT_EQ(store.GetInt("CurrentCharacter", -1), 1);
    EXPECT_EQ(store.GetInt("Harle Character Unlock", -1), 1);
    EXPECT_EQ(store.GetInt("Blossom Character Unlock", -1), 0);
}

TEST_F(RemoteConfigTest, SetActivatedByTheFirstCompletionReachesTheSecond) {
    service.SetRemoteValue("First_Character", 1);
    service.SetRemoteValue("Tutorial_Toggle", 0);
    service.SetRemoteValue("PVE_UI_Type", 1);
    service.SetRemoteValue("UnlockFeatureFlow", 2);
    // Progress is already saved as 3, so the 5 expected below shows that a toggle of 0 overwrites
    // existing progress.
    store.SetInt("TutorialAtStart", 3);
    Launch();
    FirstFetchActivatesBeforeSecond();
    EXPECT_EQ(store.GetInt("CurrentCharacter", -1), 1);
    EXPECT_EQ(player->curentCharacter.Get(), cats[1]);
    EXPECT_EQ(store.GetInt("TutorialAtStart", -1), 5);
    EXPECT_EQ(store.GetInt("PVE Tutorial Done", -1), 2);
    EXPECT_EQ(rc->pve_type_UI, 1);
    EXPECT_EQ(rc->unlockFeatureFlow, 2);
    EXPECT_EQ(rc->GetUnlockFeatureType().Upgrade_Unlock, AuthoredRows()[2].Upgrade_Unlock);
    EXPECT_EQ(store.GetInt("UnlockFeatureFlow", -1), 2);
    EXPECT_EQ(store.GetInt("PVE_UI_Type", -1), -1);
}

TEST_F(RemoteConfigTest, RemoteBackgroundIsDecidedOnce) {
    service.SetRemoteValue("Default_Background", 2);
    Launch();
    FirstFetchActivatesBeforeSecond();
    EXPECT_EQ(store.GetInt("Background_Background 3", -1), 1);
    // 0 rather than -1: completion 1 granted the default background, and the remote decision took
    // it back.
    EXPECT_EQ(store.GetInt("Background_Background 1", -1), 0);
    EXPECT_EQ(store.GetInt("LastBackground", -1), 2);
    EXPECT_EQ(store.GetInt("FirstDecideBackgroundFromRemote", -1), 1);
    EXPECT_EQ(gm->backgroundRoom->sprite, "Background 3");

    service.SetRemoteValue("Default_Background", 1);
    for (int i = 0; i < 2; ++i) {
        rc->CallTest();
        PumpAll();
    }
    EXPECT_EQ(store.GetInt("LastBackground", -1), 2);
    // Still unwritten, so the later remote value 1 did not even grant its background.
    EXPECT_EQ(store.GetInt("Background_Background 2", -1), -1);
    EXPECT_EQ(gm->backgroundRoom->sprite, "Background 3");
}

// A late value (say, after offline play) must not take away a grant or undo a choice.
// Each case starts a fresh room with no service, and hands the decisions a late remote
// set: cat 1 and background 3.
struct LateCase {
    const char* what;
    // Store entries written before the room is built, standing for what the player has already
    // done.
    std::vector<std::pair<const char*, int>> saved;
    bool catKept, backgroundKept;
};

class RemoteConfigLateTest : public RoomFixture, public ::testing::WithParamInterface<LateCase> {};

// Compares the saved choices before and after one late decision. The cat comes from
// firstPlayerIndex, while the background is passed as a number from 1, so 3 would become
// LastBackground 2. No case starts at 2, so an unchanged value means the background was kept.
TEST_P(RemoteConfigLateTest, DecisionsCloseOncePlayMovedOn) {
    const LateCase& c = GetParam();
    for (const auto& [key, value] : c.saved) store.SetInt(key, value);
    const int catBefore = store.GetInt("CurrentCharacter", 0);
    const int bgBefore = store.GetInt("LastBackground", 0);
    RemoteConfig* rc = nullptr;
    ChangeGameFromRemoteConfig* cg = nullptr;
    BuildRoom([&] {
        SceneObject* o = engine.CreateRoot("Remote");
        rc = o->AddComponent<RemoteConfig>();
        cg = o->AddComponent<ChangeGameFromRemoteConfig>();
    });
    rc->firstPlayerIndex = 1;
    cg->CheckAfterFetch(3);
    EXPECT_EQ(store.GetInt("CurrentCharacter", 0) == catBefore, c.catKept);
    EXPECT_EQ(store.GetInt("LastBackground", 0) == bgBefore, c.backgroundKept);
    // When the saved cat is already 1, the remote cat 1 would leave it equal either way. The unset
    // marker is what shows that no decision was taken.
    if (c.catKept) {
        EXPECT_EQ(store.GetInt("FirstDecideCharacterFromRemote", 0), 0);
    }
}

// Owning a second cat or background closes that decision alone, even if the item is not in use,
// while a saved Level of 1 closes both. Tests are named by index, Case0 to Case5, because the
// descriptions contain spaces and punctuation that test names do not allow.
INSTANTIATE_TEST_SUITE_P(
    RemoteConfigLate, RemoteConfigLateTest,
    ::testing::Values(LateCase{"fresh player: both still open", {}, false, false},
                      LateCase{"past the first level", {{"Level", 1}}, true, true},
                      LateCase{"second cat granted",
                               {{"Harle Character Unlock", 1}, {"Blossom Character Unlock", 1}}, true, false},
                      LateCase{"second cat granted and chosen",
                               {{"Harle Character Unlock", 1}, {"Blossom Character Unlock", 1}, {"CurrentCharacter", 1}},
                               true, false},
                      LateCase{"background bought and chosen",
                               {{"Background_Background 2", 1}, {"LastBackground", 1}}, false, true},
                      LateCase{"background bought, not shown", {{"Background_Background 2", 1}}, false, true}),
    [](const ::testing::TestParamInfo<LateCase>& param) { return "Case" + std::to_string(param.index); });

TEST_F(RemoteConfigTest, OutOfRangeValuesFallBackToZeroAndAreLogged) {
    // Saved values are the defaults, so an offline launch sees them as the active set.
    store.SetInt("UnlockFeatureFlow", 99);
    store.SetInt("First_Character", 5);
    store.SetInt("Default_Background", 7);
    store.SetInt("DailyType", -3);
    service.SetOffline(true);
    Launch();
    PumpAll();
    EXPECT_EQ(rc->unlockFeatureFlow, 0);
    EXPECT_EQ(rc->firstPlayerIndex, 0);
    EXPECT_EQ(rc->defaultBackground, 0);
    EXPECT_EQ(rc->defaultDaily, 0);
    // The fallback is also written over the bad saved value, so 99 does not return as the default
    // at the next launch.
    EXPECT_EQ(store.GetInt("UnlockFeatureFlow", -1), 0);
    EXPECT_EQ(store.GetInt("Default_Background", -1), 0);
    EXPECT_EQ(store.GetInt("CurrentCharacter", -1), 0);
    EXPECT_EQ(store.GetInt("LastBackground", -1), 0);
    EXPECT_TRUE(Logged("remote UnlockFeatureFlow 99 has no unlock row; using 0"));
    EXPECT_TRUE(Logged("remote First_Character 5 has no cat; using 0"));
    EXPECT_TRUE(Logged("remote Default_Background 7 has no background; using 0"));
    EXPECT_TRUE(Logged("remote DailyType -3 has no daily window; using 0"));
}

// Numbers beyond 32 bits are ignored, never wrapped into valid ones: 4294967297 would
// otherwise read as cat 1.
TEST_F(RemoteConfigTest, NumbersBeyondThirtyTwoBitsAreIgnoredAndLogged) {
    store.SetInt("Ads_Inter_Delay", 45);
    service.SetRemoteValue("First_Character", 4294967297LL);
    // One below the smallest 32-bit value; wrapped, it would read as 2147483647. A number that
    // does not fit keeps the current value, here the saved 45, whereas one that fits but names
    // nothing valid falls back to 0.
    service.SetRemoteValue("Ads_Inter_Delay", -2147483649LL);
    service.SetRemoteValue("DailyType", INT32_MIN);  // inside the range: checked as before
    Launch();
    FirstFetchActivatesBeforeSecond();
    EXPECT_EQ(rc->firstPlayerIndex, 0);
    EXPECT_EQ(store.GetInt("CurrentCharacter", -1), 0);
    EXPECT_EQ(store.GetInt("Harle Character Unlock", -1), 0);
    EXPECT_EQ(rc->interAdsDelay, 45);
    EXPECT_EQ(store.GetInt("Ads_Inter_Delay", -1), 45);
    EXPECT_TRUE(Logged("remote First_Character 4294967297 is outside the 32-bit range; keeping 0"));
    EXPECT_TRUE(Logged("remote Ads_Inter_Delay -2147483649 is outside the 32-bit range; keeping 45"));
    EXPECT_TRUE(Logged("remote DailyType -2147483648 has no daily window; using 0"));
}

using RemoteBackgroundLimitsTest = RoomFixture;

TEST_F(RemoteBackgroundLimitsTest, NumbersBelowOneDecideNothingAndTheLargestDoesNotWrap) {
    RemoteConfig* rc = nullptr;
    ChangeGameFromRemoteConfig* cg = nullptr;
    BuildRoom([&] {
        SceneObject* o = engine.CreateRoot("Remote");
        rc = o->AddComponent<RemoteConfig>();
        cg = o->AddComponent<ChangeGameFromRemoteConfig>();
        // Links the two components by hand, as Launch does, so that CheckParameter below can pass
        // the background on.
        rc->changeGame = cg;
    });
    // No background number below 1 exists: nothing is owned, shown or decided.
    for (int background : {0, -1, INT32_MIN}) {
        cg->CheckAfterFetch(background);
        EXPECT_EQ(store.GetInt("FirstDecideBackgroundFromRemote", -1), -1) << background;
        EXPECT_EQ(store.GetInt("Background_Background 1", -1), -1) << background;
        EXPECT_EQ(store.GetInt("LastBackground", -1), -1) << background;
    }
    // With no background list to check against, the largest index still converts without
    // wrapping (the sanitizer build stops on a wrap).
    gm->backgroundSet.clear();
    // Runs callbacks at once, as this fixture has no queue to pump.
    FakeRemoteConfigService service{[](std::function<void()> fn) { fn(); }};
    service.SetDefaults({{"Default_Background", INT32_MAX}});
    engine.Provide<RemoteConfigService>(&service);
    rc->CheckParameter();
    EXPECT_EQ(rc->defaultBackground, INT32_MAX);
    // Index n normally owns "Background n+1", as 2 gives Background 3. One more than INT32_MAX
    // does not fit, so the number stays at 2147483647.
    EXPECT_EQ(store.GetInt("Background_Background 2147483647", -1), 1);
}

TEST_F(RemoteConfigTest, ThrottledAndPendingFetchesAreLoggedAndStillApply) {
    service.SetNowMs(1'000);
    // 61,000 ms is 61 seconds after the epoch, logged as 00:01:01.
    service.SetThrottledUntil(61'000);
    store.SetInt("Ads_Inter_Delay", 45);
    Launch();
    // A completion while the launch's fetches are still in flight and none has completed.
    rc->FetchComplete(FetchOutcome::Failure);
    EXPECT_TRUE(Logged("Latest Fetch call still pending."));
    PumpAll();
    EXPECT_TRUE(Logged("Fetch throttled until 1970-01-01 00:01:01 UTC"));
    // Failed fetches activate nothing, yet their completions still apply values: the saved 45
    // serves as the default delay.
    EXPECT_EQ(service.ActivateCount(), 0);
    EXPECT_EQ(rc->interAdsDelay, 45);
    EXPECT_EQ(store.GetInt("CurrentCharacter", -1), 0);
}

}  // namespace
}  // namespace zt::test
