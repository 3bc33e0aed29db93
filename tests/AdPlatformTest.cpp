// The desktop stand-ins of the ad network, the consent framework, attribution and the device id.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/ad_mediation/SimulatedAdNetwork.hpp"
#include "platform/attribution/FileAttribution.hpp"
#include "platform/consent/DesktopConsent.hpp"
#include "platform/consent/SharedPreferences.hpp"
#include "platform/device/DeviceId.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt::test {
namespace {

// A main-thread queue the test drains itself.
struct Queue {
    // Callbacks wait here in posting order and run only in Drain, so a test can look at the state
    // between the posting and the delivery.
    std::vector<std::function<void()>> items;
    void Drain() {
        // The batch is moved out before it runs: a callback that posts again appends to items and
        // waits for the next Drain, instead of growing the vector being looped over.
        auto work = std::move(items);
        // A moved-from vector holds unspecified contents, so it is emptied explicitly before
        // callbacks can post into it.
        items.clear();
        for (auto& fn : work) fn();
    }
    // The returned function captures this, so the Queue must stay at its address and outlive
    // whoever holds the poster.
    std::function<void(std::function<void()>)> Poster() {
        return [this](std::function<void()> fn) { items.push_back(std::move(fn)); };
    }
};

class SimulatedAdNetworkTest : public ::testing::Test {
protected:
    // Must stay declared before net, whose initializer takes a poster from it; members are
    // destroyed in reverse order, so net goes first.
    Queue queue;
    SimulatedAdNetwork net{queue.Poster(), 5};
    std::vector<AdEvent> events;

    void SetUp() override {
        net.SetListener([this](const AdEvent& e) { events.push_back(e); });
        net.Init("4c0a7e2b3");
    }
    // Steps in sixtieths of a second and drains after each step, so what one frame posts is
    // delivered before the next. Adding 0.5 rounds to the nearest frame: Run(0.1) is 6 frames,
    // Run(2.1) is 126.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            net.Advance(1.0 / 60);
            queue.Drain();
        }
    }
    // Hands over the kinds seen so far and clears the record, so each call covers only what
    // arrived since the previous one. Called for its side effect alone, it discards old events.
    std::vector<AdEventKind> Kinds() {
        std::vector<AdEventKind> k;
        for (const AdEvent& e : events) k.push_back(e.kind);
        events.clear();
        return k;
    }
};

TEST_F(SimulatedAdNetworkTest, ARewardedVideoPaysOnlyWhenWatchedToTheEndAndReloadsAfterEachShow) {
    net.LoadRewardedVideo();
    Run(SimulatedAdNetwork::kRewardedLoadSeconds - 0.5);
    EXPECT_FALSE(net.IsRewardedVideoAvailable());
    // The first wait stopped half a second short of the load time; 0.6 more passes it by a tenth
    // of a second.
    Run(0.6);
    ASSERT_TRUE(net.IsRewardedVideoAvailable());
    Kinds();

    // The early close comes first, and each pass starts from the video that reloaded at the end of
    // the one before.
    for (bool watch : {false, true}) {
        SCOPED_TRACE(watch ? "watched" : "closed early");
        ASSERT_TRUE(net.IsRewardedVideoAvailable());
        net.ShowRewardedVideo();
        ASSERT_TRUE(net.Showing() && net.Showing()->rewarded);
        // Showing uses up the loaded video, so nothing is available while it plays.
        EXPECT_FALSE(net.IsRewardedVideoAvailable());
        Run(watch ? SimulatedAdNetwork::kRewardedSeconds + 0.1 : 1.0);
        // The reward is already marked as earned while the ad is still on screen; closing only
        // ends the showing.
        EXPECT_EQ(net.Showing()->earned, watch);
        net.CloseShowing();
        queue.Drain();
        EXPECT_FALSE(net.Showing());
        std::vector<AdEventKind> k = Kinds();
        const bool rewarded = std::find(k.begin(), k.end(), AdEventKind::RewardedVideoRewarded) != k.end();
        EXPECT_EQ(rewarded, watch);
        EXPECT_EQ(k.back(), AdEventKind::RewardedVideoClosed);
        EXPECT_NE(std::find(k.begin(), k.end(), AdEventKind::ImpressionDataReady), k.end());
        // There is no load call here: after a close the network fetches the next video by itself,
        // and waiting out the load time is enough.
        Run(SimulatedAdNetwork::kRewardedLoadSeconds + 0.1);
        EXPECT_TRUE(net.IsRewardedVideoAvailable());
    }
}

TEST_F(SimulatedAdNetworkTest, ScriptedEndingsForTheNextRewardedVideo) {
    net.LoadRewardedVideo();
    Run(2.1);
    using Next = SimulatedAdNetwork::NextRewarded;
    net.SetNextRewarded(Next::Earn);
    net.ShowRewardedVideo();
    Run(SimulatedAdNetwork::kRewardedSeconds + 0.1);
    EXPECT_FALSE(net.Showing());  // watched and closed by itself
    std::vector<AdEventKind> k = Kinds();
    EXPECT_NE(std::find(k.begin(), k.end(), AdEventKind::RewardedVideoRewarded), k.end());

    Run(2.1);
    // Unlike Earn, this ending needs no time to pass: a single drain with no Advance delivers the
    // close, and no reward is among the events.
    net.SetNextRewarded(Next::Close);
    net.ShowRewardedVideo();
    queue.Drain();
    EXPECT_FALSE(net.Showing());
    k = Kinds();
    EXPECT_EQ(std::find(k.begin(), k.end(), AdEventKind::RewardedVideoRewarded), k.end());

    Run(2.1);
    // The script is spent by one availability query, although a video had time to load before it.
    net.SetNextRewarded(Next::Unavailable);
    EXPECT_FALSE(net.IsRewardedVideoAvailable());  // the next request finds none
    Run(0.1);
    EXPECT_TRUE(net.IsRewardedVideoAvailable());  // and then it is back
}

TEST_F(SimulatedAdNetworkTest, InterstitialsLoadOrFailAsScriptedAndImpressionsCarryAPlausibleRevenue) {
    net.LoadInterstitial();
    Run(SimulatedAdNetwork::kInterLoadSeconds + 0.1);
    ASSERT_TRUE(net.IsInterstitialReady());
    // Drops the load events, so the loop below sees only what the show produced.
    Kinds();
    net.ShowInterstitial();
    queue.Drain();
    ASSERT_TRUE(net.Showing());
    EXPECT_FALSE(net.Showing()->rewarded);
    for (const AdEvent& e : events) {
        if (e.kind != AdEventKind::ImpressionDataReady) continue;
        // The revenue is optional, so its presence is asserted before it is dereferenced.
        ASSERT_TRUE(e.impression.revenue);
        EXPECT_GT(*e.impression.revenue, 0.0);
        EXPECT_LT(*e.impression.revenue, 0.05);
        EXPECT_EQ(e.impression.adUnit, "interstitial");
    }
    net.CloseShowing();
    queue.Drain();
    EXPECT_EQ(Kinds().back(), AdEventKind::InterstitialClosed);

    net.SetInterstitialFails(true);
    net.LoadInterstitial();
    Run(SimulatedAdNetwork::kInterLoadSeconds + 0.1);
    EXPECT_FALSE(net.IsInterstitialReady());
    // The record was emptied by the Kinds call after the close, so this equality means a failed
    // load reports exactly one event and nothing else.
    EXPECT_EQ(Kinds(), std::vector<AdEventKind>{AdEventKind::InterstitialLoadFailed});
}

TEST(SharedPreferencesTest, ValuesSurviveAReopenWhateverTheyHoldAndRemovedOnesStayGone) {
    TempFolder dir("zt-shared");
    const std::string path = dir.Path() + "/shared_prefs.txt";
    {
        // The scope destroys the first object before the second one opens the path, so the values
        // read below come from the file and not from memory.
        SharedPreferences p(path);
        ASSERT_TRUE(p.PutString("IABTCF_AddtlConsent", "2~2878.1301~dv."));
        // The equals sign in the key, and the newline and backslash in the value, are characters a
        // text file could take for its own structure; they must come back unchanged.
        ASSERT_TRUE(p.PutString("odd=key", "line one\nline two \\ end"));
        ASSERT_TRUE(p.PutString("gone", "x"));
        ASSERT_TRUE(p.Remove("gone"));
    }
    SharedPreferences again(path);
    EXPECT_EQ(again.GetString("IABTCF_AddtlConsent"), "2~2878.1301~dv.");
    EXPECT_EQ(again.GetString("odd=key"), "line one\nline two \\ end");
    // The default differs from the stored "x", so it shows that the key is absent.
    EXPECT_EQ(again.GetString("gone", "none"), "none");
}

TEST(DesktopConsentTest, TheFormAsksWhileNothingIsStoredAndTheAnswerStoresTheString) {
    Queue queue;
    SharedPreferences prefs;
    DesktopConsent consent(prefs, queue.Poster());
    for (bool accept : {false, true}) {
        // Wipes the previous pass's answer; without it the accept pass would find one on record
        // and show no form.
        consent.Reset();
        EXPECT_EQ(prefs.GetString(kAdditionalConsentKey, "none"), "none");
        // A callback adds 1 on success and 100 on error, so a total of exactly 1 means one call
        // and no error.
        int updated = 0, dismissed = 0;
        consent.RequestInfoUpdate({}, [&](std::optional<ConsentError> e) { updated += e ? 100 : 1; });
        EXPECT_EQ(updated, 0);  // never inline
        queue.Drain();
        EXPECT_EQ(updated, 1);
        consent.LoadAndShowFormIfRequired([&](std::optional<ConsentError> e) { dismissed += e ? 100 : 1; });
        queue.Drain();
        EXPECT_TRUE(consent.FormShowing());
        // The dismissal callback is held back until the form is answered, not when it appears.
        EXPECT_EQ(dismissed, 0);
        consent.AnswerForm(accept);
        queue.Drain();
        EXPECT_EQ(dismissed, 1);
        EXPECT_FALSE(consent.FormShowing());
        // Declining counts as an answer too: ads may be requested after either choice, and only
        // the stored string differs.
        EXPECT_TRUE(consent.CanRequestAds());
        EXPECT_EQ(prefs.GetString(kAdditionalConsentKey),
                  accept ? DesktopConsent::kAcceptString : DesktopConsent::kDeclineString);
    }
    // With an answer on record an update needs no form.
    consent.RequestInfoUpdate({}, [](std::optional<ConsentError>) {});
    int dismissed = 0;
    consent.LoadAndShowFormIfRequired([&](std::optional<ConsentError>) { ++dismissed; });
    queue.Drain();
    EXPECT_FALSE(consent.FormShowing());
    EXPECT_EQ(dismissed, 1);
}

TEST(FileAttributionTest, EachRecordIsAppendedAsOneLine) {
    TempFolder dir("zt-attr");
    const std::string path = dir.Path() + "/ad_revenue.csv";
    FileAttribution a(path);
    a.TrackAdRevenue("house_network", 0.0125, "USD");
    // A second object on the same path, while the first still exists, must add to the file rather
    // than truncate it.
    FileAttribution(path).TrackAdRevenue("house_network", 0.5, "USD");
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Revenue is written with up to 17 significant digits, enough to restore any double: 0.0125
    // has no exact binary form and shows its tail, while 0.5 is exact and stays short.
    EXPECT_EQ(lines, (std::vector<std::string>{"house_network,0.012500000000000001,USD", "house_network,0.5,USD"}));
    EXPECT_FALSE(a.Failed());
}

TEST(DeviceIdTest, OnePerInstallKeptAcrossLaunches) {
    TempFolder one("zt-dev"), two("zt-dev");
    const std::string first = StoredDeviceId(one.Path()).UniqueIdentifier();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    // A new object on the same folder stands for the next launch and must read back the same id.
    EXPECT_EQ(StoredDeviceId(one.Path()).UniqueIdentifier(), first);
    EXPECT_NE(StoredDeviceId(two.Path()).UniqueIdentifier(), first);
    // A folder that cannot keep it still gives one for this run.
    ASSERT_EQ(::chmod(two.Path().c_str(), 0500), 0);
    std::remove((two.Path() + "/device_id").c_str());
    StoredDeviceId unkept(two.Path());
    EXPECT_EQ(unkept.UniqueIdentifier().size(), 32u);
    if (::geteuid() != 0) {
        EXPECT_FALSE(unkept.Stored());
    }
}

}  // namespace
}  // namespace zt::test
