/*
 * Runs the ad mediation component in a test room against fake ad network, consent, analytics,
 * attribution and device services. The fakes are given a way to post their answers to the engine's
 * queue, so most tests step frames between a cause and its result. The usual path is that the
 * start checks the stored consent string, asks for consent if the check fails, and then
 * initialises the network once. Later tests begin from that state and drive the interstitial
 * pause, rewarded videos and network events, comparing call counts on the fakes with what should
 * have been requested.
 */
#include <optional>
#include <string>
#include <vector>

#include "ads/AdMediationControl.hpp"
#include "platform/ad_mediation/FakeAdNetwork.hpp"
#include "platform/analytics/FakeAnalytics.hpp"
#include "platform/attribution/FakeAttribution.hpp"
#include "platform/consent/FakeConsent.hpp"
#include "platform/consent/SharedPreferences.hpp"
#include "platform/device/DeviceId.hpp"
#include "tests/support/RoomFixture.hpp"

namespace zt::test {
namespace {

// The fakes are members, so the pointers handed to the engine stay good for the whole test, even
// when a test assigns a fresh fake to the same member.
class AdMediationControlTest : public RoomFixture {
protected:
    // Answers are posted instead of called on the spot, so they arrive while a frame runs and not
    // inside the call that caused them.
    FakeAdNetwork network{[this](std::function<void()> fn) { engine.Post(std::move(fn)); }};
    FakeConsent consent{[this](std::function<void()> fn) { engine.Post(std::move(fn)); }};
    SharedPreferences shared;  // memory only
    FakeAttribution attribution;
    FakeAnalytics analytics;
    FakeDeviceId device{"0123456789abcdef0123456789abcdef"};
    AdSettings settings;
    AdMediationControl* ads = nullptr;

    // Services are registered before any room exists, because the component needs them when it
    // starts.
    void SetUp() override {
        RoomFixture::SetUp();
        engine.Provide<AdMediationService>(&network);
        engine.Provide<ConsentService>(&consent);
        engine.Provide<SharedPreferences>(&shared);
        engine.Provide<AttributionService>(&attribution);
        engine.Provide<AnalyticsService>(&analytics);
        engine.Provide<DeviceId>(&device);
        engine.Provide<AdSettings>(&settings);
    }
    // The flag is set while the room is being built, before the component's first frame. A consent
    // string the start should find must also be stored before this call.
    void Build(bool developmentBuild = false) {
        BuildRoom([&] {
            ads = gm->gameObject().AddComponent<AdMediationControl>();
            ads->developmentBuild = developmentBuild;
            gm->maxAds = ads;
        });
    }
    // Consent on record, started, its first queue drained: the network is initialised.
    void StartInitialised() {
        // In this string the provider id 2878 is in the consented part, so the check passes and no
        // form is needed.
        shared.PutString(kAdditionalConsentKey, "2~2878~dv.");
        Build();
        Frames(2);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(ads->adsLoaded());
        analytics.TakeEvents();
    }
    // The extra frame runs whatever the event put on the queue, so the caller can check results
    // straight away.
    void Deliver(const AdEvent& e) {
        network.Emit(e);
        Frames(1);
    }
    // The room runs 60 frames to the second. Adding 0.5 before the cast rounds to the nearest
    // frame instead of cutting off.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
};

// The id has to match a whole number between dots, so 12878, 28780 and 287 fail. With ~ separators
// it must be in the second part: "2~1.2878.35~dv." passes, while "2~~dv.2878" fails because the id
// comes after dv.
TEST(AdConsentListTest, ProviderIdIsMatchedWhole) {
    struct Case {
        const char* list;
        bool passes;
    };
    for (Case c : {Case{"2878", true}, Case{"", false}, Case{"12878", false}, Case{"28780", false},
                   Case{"287", false}, Case{"35.2878", true}, Case{"1~2878", true}, Case{"2~1.2878.35~dv.", true},
                   Case{"2~1.12878~dv.", false}, Case{"2~~dv.2878", false}})
        EXPECT_EQ(AdMediationControl::ConsentListHasProvider(c.list), c.passes) << "\"" << c.list << "\"";
}

TEST_F(AdMediationControlTest, ConsentOnRecordSkipsTheRequestAndInitialisesAtOnceWithConsent) {
    shared.PutString(kAdditionalConsentKey, "2878");
    Build();
    Frames(2);
    EXPECT_EQ(consent.resetCount, 0);
    EXPECT_EQ(consent.updateCount, 0);
    EXPECT_EQ(network.consent(), std::optional<bool>(true));
    EXPECT_EQ(network.initCount, 1);
    EXPECT_EQ(network.appKey, "4c0a7e2b3");
    EXPECT_EQ(network.loadBannerCount, 1);
    EXPECT_EQ(network.loadInterCount, 1);
    EXPECT_EQ(network.loadRewardedCount, 1);
    // The pause starts full, so a new session cannot open with an interstitial.
    EXPECT_EQ(ads->timeInterAdsNow(), 30);
}

TEST_F(AdMediationControlTest, WithoutConsentTheFormDecidesAndTheNetworkStartsEitherWay) {
    struct Case {
        const char* answer;  // what the player's answer stores
        bool canRequestAds;
        bool consentGiven;
    };
    // The last case stores a good answer but the consent service says ads may not be requested,
    // which shows that consent needs both. The network is initialised in all three cases.
    for (Case c : {Case{"2~2878~dv.", true, true}, Case{"2~~dv.", true, false}, Case{"2~2878~dv.", false, false}}) {
        SCOPED_TRACE(c.answer);
        // The cases share one fixture, so the previous room is destroyed and given a frame to go
        // before the next is built. Otherwise an old component could still react to the new case.
        for (int i = 0; i < engine.Root().ChildCount(); ++i) engine.Root().Child(i)->Destroy();
        Frames(1);
        // Assigning in place keeps the address the engine was given, so the service need not be
        // provided again. It also sets the call counts back to zero.
        network = FakeAdNetwork([this](std::function<void()> fn) { engine.Post(std::move(fn)); });
        consent.resetCount = consent.updateCount = consent.formCount = 0;
        consent.canRequestAds = c.canRequestAds;
        // The previous case's answer would otherwise let the start pass its check and skip the
        // form.
        shared.Remove(kAdditionalConsentKey);
        Build();
        Frames(1);  // Start: the check fails, so the consent is asked for
        // The network is told there is no consent before the player is asked, so it is not left
        // without a value while the form is open.
        EXPECT_EQ(network.consent(), std::optional<bool>(false));
        EXPECT_EQ(consent.resetCount, 1);
        EXPECT_EQ(consent.updateCount, 1);
        EXPECT_EQ(network.initCount, 0);
        Frames(1);  // the update's answer: the form opens; the player answers before it closes
        EXPECT_EQ(consent.formCount, 1);
        shared.PutString(kAdditionalConsentKey, c.answer);
        // The form closes in this frame, and only then is the stored string read again and the
        // network initialised.
        Frames(1);
        EXPECT_EQ(network.consent(), std::optional<bool>(c.consentGiven));
        EXPECT_EQ(network.initCount, 1);
    }
}

TEST_F(AdMediationControlTest, AnsweringTheConsentTwiceInitialisesOnce) {
    Build();
    Frames(3);
    ASSERT_EQ(network.initCount, 1);
    // Both kinds of late answer are tried, one without an error and one with. Further frames then
    // run so that a form opened by the first can finish too.
    ads->OnConsentInfoUpdated(std::nullopt);
    ads->OnConsentInfoUpdated(ConsentError{3, "offline"});
    Frames(2);
    EXPECT_EQ(network.initCount, 1);
    EXPECT_EQ(network.loadBannerCount, 1);
}

TEST_F(AdMediationControlTest, ConsentErrorsAreLoggedAndTheNetworkStartsWithTheFlagAsItWas) {
    // The error is set before the start because the first request goes out in the first frame. It
    // skips the form, so the flag stays at the false set earlier.
    consent.updateError = ConsentError{7, "no network"};
    Build();
    Frames(3);
    EXPECT_TRUE(Logged("Consent update failed: 7 no network"));
    EXPECT_EQ(consent.formCount, 0);
    EXPECT_EQ(network.consent(), std::optional<bool>(false));
    EXPECT_EQ(network.initCount, 1);
}

TEST_F(AdMediationControlTest, OnlyADevelopmentBuildAsksAsFromTheEeaWithThisDeviceAsATestDevice) {
    Build(true);
    Frames(1);
    EXPECT_EQ(consent.lastRequest.debugGeography, DebugGeography::Eea);
    EXPECT_EQ(consent.lastRequest.testDeviceIds, std::vector<std::string>{device.UniqueIdentifier()});
    EXPECT_FALSE(consent.lastRequest.tagForUnderAgeOfConsent);

    // The flag is read for each request and not kept from the start, so changing it now affects
    // the next one. No answer is stored in this test, which is why the check still fails.
    ads->developmentBuild = false;
    ads->LevelShowCMP();  // the stored answer still fails the check: asked again
    EXPECT_EQ(consent.updateCount, 2);
    EXPECT_EQ(consent.lastRequest.debugGeography, DebugGeography::Disabled);
    EXPECT_TRUE(consent.lastRequest.testDeviceIds.empty());
}

TEST_F(AdMediationControlTest, LevelShowCmpAsksAgainOnlyWhileTheStoredAnswerFails) {
    StartInitialised();
    ads->LevelShowCMP();
    EXPECT_EQ(consent.resetCount, 0);
    // The longer id 12878 contains 2878 but is not a match, so this stored answer counts as a
    // refusal and brings the request back.
    shared.PutString(kAdditionalConsentKey, "2~12878~dv.");
    ads->LevelShowCMP();
    EXPECT_EQ(consent.resetCount, 1);
    EXPECT_EQ(consent.updateCount, 1);
}

TEST_F(AdMediationControlTest, AnInterstitialWaitsThirtyOneTicksAndOnlyShowsWhenReady) {
    StartInitialised();
    network.interReady = true;
    // The counter begins at 30 and drops by one a second. After 30 seconds it is 0, and a show
    // needs it below 0, so the 31st tick is the first that allows one.
    Seconds(30);  // 30 ticks: the counter is at 0, not below
    ads->CheckAndShowInter();
    EXPECT_EQ(network.showInterCount, 0);
    Seconds(1);
    network.interReady = false;
    const int loads = network.loadInterCount;
    ads->CheckAndShowInter();  // due but none ready: a load is asked for, the occasion passes
    EXPECT_EQ(network.showInterCount, 0);
    EXPECT_EQ(network.loadInterCount, loads + 1);
    // Nothing was shown, so the counter is not restarted and the next call can show at once.
    // Restarting it here would cost the player's next occasion another full pause.
    EXPECT_LT(ads->timeInterAdsNow(), 0);
    network.interReady = true;
    ads->CheckAndShowInter();
    EXPECT_EQ(network.showInterCount, 1);
    EXPECT_EQ(ads->timeInterAdsNow(), 30);
}

TEST_F(AdMediationControlTest, RemovedAdsMeanNoBannerAndNoInterstitialWhileRewardedVideosStillPlay) {
    // Set before the start, because that is when the banner would be loaded.
    store.SetInt("RemoveAds", 1);
    StartInitialised();
    EXPECT_EQ(network.loadBannerCount, 0);
    network.interReady = true;
    network.rewardedAvailable = true;
    // This is longer than the 31 ticks needed and an interstitial is ready, so the removed ads are
    // the one reason left for not showing it.
    Seconds(32);
    ads->CheckAndShowInter();
    EXPECT_EQ(network.showInterCount, 0);
    ads->CallRewardVideo();
    EXPECT_EQ(network.showRewardedCount, 1);
    ads->HideBanner();
    EXPECT_EQ(network.destroyBannerCount, 1);
}

TEST_F(AdMediationControlTest, NoRewardedVideoOnlyLogs) {
    StartInitialised();
    ads->CallRewardVideo();
    EXPECT_EQ(network.showRewardedCount, 0);
    EXPECT_TRUE(Logged("No rewarded video available"));
}

TEST_F(AdMediationControlTest, EventHandlersThatAct) {
    StartInitialised();
    struct Case {
        AdEventKind kind;
        // Whether the device is online matters for a failed load: offline, it is expected and
        // sends no event.
        bool reachable;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {AdEventKind::RewardedVideoStarted, true, {"ADS_REWARD_CLICK_HINT"}},
        {AdEventKind::InterstitialReady, true, {"REQUEST_ADS_SUCCESS"}},
        {AdEventKind::InterstitialLoadFailed, true, {"REQUEST_ADS_FAILED"}},
        {AdEventKind::InterstitialLoadFailed, false, {}},
        {AdEventKind::InterstitialShowSucceeded, true, {"SHOW_INTER_SUCCESS"}},
        {AdEventKind::InterstitialShowFailed, true, {"SHOW_INTER_FAIL"}},
        {AdEventKind::RewardedVideoOpened, true, {}},
        {AdEventKind::RewardedVideoClosed, true, {}},
        {AdEventKind::BannerLoaded, true, {}},
    };
    for (const Case& c : cases) {
        // The network is switched before the event is delivered, since the handler asks about it
        // at that moment.
        network.reachable = c.reachable;
        Deliver({c.kind});
        EXPECT_EQ(analytics.TakeEvents(), c.events) << AdEventName(c.kind) << (c.reachable ? "" : " offline");
    }
    // A closed interstitial starts the pause again and loads the next one.
    Seconds(10);
    // Ten seconds have taken the counter below 30, so finding 30 afterwards proves a restart. The
    // loads are counted after the table's events, so the one extra belongs to the close.
    const int loads = network.loadInterCount;
    Deliver({AdEventKind::InterstitialClosed});
    EXPECT_EQ(ads->timeInterAdsNow(), 30);
    EXPECT_EQ(network.loadInterCount, loads + 1);
}

TEST_F(AdMediationControlTest, ImpressionRevenueReachesAnalyticsAndAttributionAsOneUsdAmount) {
    StartInitialised();
    AdEvent e{AdEventKind::ImpressionDataReady};
    e.impression = {"house", "rewarded_video", "DefaultPlacement", 0.0123456789};
    Deliver(e);
    // A copy that the reference below points into. Unlike the plain names from TakeEvents, these
    // entries keep their parameters.
    const std::vector<FakeAnalytics::Event> all = analytics.AllEvents();
    ASSERT_FALSE(all.empty());
    const FakeAnalytics::Event& impression = all.back();
    ASSERT_EQ(impression.name, "ad_impression");
    std::vector<std::string> names;
    for (const auto& [name, value] : impression.params) names.push_back(name);
    // The order is checked as well as the names, because the lines below pick values by index.
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value",
                                               "currency"}));
    EXPECT_EQ(AnalyticsValueText(impression.params[1].second), "house");
    EXPECT_EQ(AnalyticsValueText(impression.params[2].second), "rewarded_video");
    EXPECT_EQ(AnalyticsValueText(impression.params[3].second), "DefaultPlacement");
    EXPECT_EQ(AnalyticsValueText(impression.params[5].second), "USD");
    const double value = std::get<double>(impression.params[4].second);
    // The revenue passes through a float, so the exact result is the widened float and not the
    // double that was put in. Attribution must get that same number, or the two reports would
    // slowly drift apart.
    EXPECT_EQ(value, static_cast<double>(0.0123456789f));
    ASSERT_EQ(attribution.records.size(), 1u);
    EXPECT_EQ(attribution.records[0].amount, value);
    EXPECT_EQ(attribution.records[0].currency, "USD");
    EXPECT_EQ(attribution.records[0].source, AdMediationControl::kAttributionSource);

    // One without a revenue goes to neither.
    AdEvent unknown{AdEventKind::ImpressionDataReady};
    // A missing revenue is different from zero: it produces no event and no record, so the count
    // stays at the 1 from before.
    unknown.impression = {"house", "banner", "DefaultPlacement", std::nullopt};
    analytics.TakeEvents();
    Deliver(unknown);
    EXPECT_TRUE(analytics.TakeEvents().empty());
    EXPECT_EQ(attribution.records.size(), 1u);
}

TEST_F(AdMediationControlTest, TheApplicationKeyIsASettingAndNeverLogged) {
    settings.appKey = "k3y-from-the-environment";
    StartInitialised();
    EXPECT_EQ(network.appKey, "k3y-from-the-environment");
    // Searches the lines logged through start and initialisation, which is when the key is handed
    // over.
    for (const std::string& line : logLines) EXPECT_EQ(line.find("k3y-from-the-environment"), std::string::npos) << line;
}

TEST_F(AdMediationControlTest, AppPauseReachesTheNetwork) {
    StartInitialised();
    ads->OnApplicationPause(true);
    ads->OnApplicationPause(false);
    // Both changes must arrive, in order. A lost false would leave the network paused after the
    // player returns.
    EXPECT_EQ(network.pauses, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace zt::test
