// The ad network as a player meets it in the real scene: the consent window, the house ad
// over everything with the game standing still, and what the data folder keeps.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ads/AdMediationControl.hpp"
#include "ads/AdsControl.hpp"
#include "content/AdOverlay.hpp"
#include "core/GameMaster.hpp"
#include "platform/ad_mediation/SimulatedAdNetwork.hpp"
#include "platform/analytics/FakeAnalytics.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/Log.hpp"
#include "tests/support/HeadlessGame.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt::test {
namespace {

// A file that cannot be opened gives an empty string, so callers that need content check for that
// first.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test has its own data folder, which lasts through several launches of the game. The log is
// kept by the fixture as well, so it collects lines across relaunches.
class AdOverlayTest : public ::testing::Test {
protected:
    TempFolder dir{"zt-ads"};
    std::unique_ptr<Game> game;
    std::vector<std::string> log;

    // The sink is attached once the game exists, so lines written while it was being created are
    // not collected. It must be set again on each launch, because every game has its own engine.
    void Start() {
        game = StartHeadlessGame(dir.Path());
        ASSERT_TRUE(game);
        game->engine().log().SetSink([this](bool, const std::string& line) { log.push_back(line); });
    }
    // Steps whole frames at 60 a second, rounded to the nearest: 1.1 s is 66 frames.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) game->Step();
    }
    Engine& E() { return game->engine(); }
    // The objects are looked up on each call and not stored, because a reference from before a
    // relaunch would point into the old game.
    AdMediationControl& Mediation() { return *dynamic_cast<AdMediationControl*>(GameMaster::myInstance(E())->maxAds.Get()); }
    // Returns null when the path or the button is missing, so a caller that dereferences it relies
    // on the scene having both.
    Button* Find(const char* path) {
        SceneObject* o = E().FindPath(path);
        return o ? o->GetComponent<Button>() : nullptr;
    }
    Button& TapArea() { return *GameMaster::myInstance(E())->tapScreen->GetComponent<Button>(); }
    AdsControl& Ads() { return *AdsControl::myInstance(E()); }
};

TEST_F(AdOverlayTest, WhileTheHouseAdShowsTheGameStandsStillAndOnlyItsCloseTakesPresses) {
    // Written before the launch so that the consent window does not open and cover the room.
    ConsentOnRecord(dir.Path());
    Start();
    Seconds(3);  // the rewarded video loads
    ASSERT_TRUE(game->adNetwork().IsRewardedVideoAvailable());
    // The same press is tried before, during and after the ad, which shows that the refusal in
    // between comes from the ad.
    ASSERT_TRUE(E().Press(TapArea()));
    Ads().CallShowRewardAds(1);
    game->Step();
    ASSERT_TRUE(game->adNetwork().Showing());
    EXPECT_TRUE(E().FindPath("AdLayer/HouseAd")->ActiveInHierarchy());
    EXPECT_TRUE(game->adNetwork().AppPaused());

    // Frames keep running during the ad but game time does not, so the interstitial pause must not
    // shrink either.
    const double gameTime = E().time().time;
    const int pause = Mediation().timeInterAdsNow();
    Seconds(2);
    EXPECT_EQ(E().time().time, gameTime);
    EXPECT_EQ(Mediation().timeInterAdsNow(), pause);
    EXPECT_FALSE(E().Press(TapArea()));
    EXPECT_EQ(game->Escape(), Game::EscapeAnswer::Ignored);
    // What a finger meets anywhere is the ad, drawn on top of the room and its windows.
    for (Vec2 p : {Vec2{360, 640}, Vec2{360, 1200}, Vec2{100, 60}}) {
        const Button* hit = E().HitTest(p);
        bool inAd = false;
        // Climbs from the button that was hit up to the root, so any button inside the ad counts.
        // Hitting nothing is also fine, since no room button was reached.
        for (const SceneObject* o = hit ? &hit->gameObject() : nullptr; o; o = o->Parent())
            inAd = inAd || o == E().FindPath("AdLayer/HouseAd");
        EXPECT_TRUE(hit == nullptr || inAd) << p.x << "," << p.y;
    }
    // The close button must be the topmost thing at its own place, or the player could not leave
    // the ad.
    EXPECT_EQ(E().HitTest({595, 78}), Find("AdLayer/HouseAd/Close"));

    // Closed before the countdown ends: nothing is granted, and the game runs again.
    ASSERT_TRUE(E().Press(*Find("AdLayer/HouseAd/Close")));
    game->Step();
    EXPECT_FALSE(game->adNetwork().Showing());
    EXPECT_FALSE(game->adNetwork().AppPaused());
    EXPECT_FALSE(E().FindPath("AdLayer/HouseAd")->ActiveSelf());
    // Two seconds of watching are short of the five the reward needs.
    EXPECT_EQ(Ads().buffGoldAds, 0);
    EXPECT_GT(E().time().time, gameTime);
    EXPECT_TRUE(E().Press(TapArea()));
}

TEST_F(AdOverlayTest, WatchedToTheEndTheVideoPaysAndTheRewardRestartsTheInterstitialPause) {
    ConsentOnRecord(dir.Path());
    Start();
    Seconds(21);  // the pause has 10 s left
    // Of the 30 s pause about 21 have passed. The range leaves room for where the first tick
    // falls.
    ASSERT_GE(Mediation().timeInterAdsNow(), 9);
    ASSERT_LE(Mediation().timeInterAdsNow(), 10);
    Ads().CallShowRewardAds(1);
    Seconds(1.1);
    auto* countdown = E().FindPath("AdLayer/HouseAd/Panel/Countdown")->GetComponent<Text>();
    // After 1.1 s, 3.9 of the 5 seconds remain, and the text rounds up to 4.
    EXPECT_EQ(countdown->text, "Reward in 4s");
    Seconds(4);
    EXPECT_EQ(countdown->text, "Reward earned!");
    EXPECT_EQ(Ads().buffGoldAds, 2);
    // The reward sets the pause back to 30. Without that it would still be near 9, and an
    // interstitial could follow soon after a video the player chose to watch.
    EXPECT_EQ(Mediation().timeInterAdsNow(), 30);
    // This ad stays open after paying and waits for the player to close it.
    ASSERT_TRUE(E().Press(*Find("AdLayer/HouseAd/Close")));
    game->Step();
    EXPECT_FALSE(game->adNetwork().Showing());
    // The next video loads after the show.
    Seconds(2.5);
    EXPECT_TRUE(game->adNetwork().IsRewardedVideoAvailable());
}

TEST_F(AdOverlayTest, TheConsentWindowStoresTheAnswerAndADeclineIsAskedAgainAtTheNextLaunch) {
    Start();
    Seconds(0.1);
    ASSERT_TRUE(E().FindPath("AdLayer/ConsentWindow")->ActiveInHierarchy());
    EXPECT_FALSE(Mediation().adsLoaded());
    ASSERT_TRUE(E().Press(*Find("AdLayer/ConsentWindow/Panel/Decline")));
    Seconds(0.1);
    EXPECT_FALSE(E().FindPath("AdLayer/ConsentWindow")->ActiveSelf());
    // A decline still starts the network, just without consent.
    EXPECT_TRUE(Mediation().adsLoaded());
    EXPECT_FALSE(game->adNetwork().Consent());
    EXPECT_NE(ReadFile(dir.Path() + "/shared_prefs.txt").find(std::string("IABTCF_AddtlConsent=") + DesktopConsent::kDeclineString),
              std::string::npos);

    // The old game is ended first. Assigning the new one directly would create it while the old
    // one still had the same data folder open.
    game.reset();
    Start();
    Seconds(0.1);
    ASSERT_TRUE(E().FindPath("AdLayer/ConsentWindow")->ActiveInHierarchy());
    ASSERT_TRUE(E().Press(*Find("AdLayer/ConsentWindow/Panel/Accept")));
    Seconds(0.1);
    EXPECT_TRUE(game->adNetwork().Consent());
    EXPECT_NE(ReadFile(dir.Path() + "/shared_prefs.txt").find(std::string("IABTCF_AddtlConsent=") + DesktopConsent::kAcceptString),
              std::string::npos);

    game.reset();
    Start();
    Seconds(0.1);
    // The stored accept passes the check, so no window opens on the third launch and consent holds
    // from the start.
    EXPECT_FALSE(E().FindPath("AdLayer/ConsentWindow")->ActiveSelf());
    EXPECT_TRUE(Mediation().adsLoaded());
    EXPECT_TRUE(game->adNetwork().Consent());
}

TEST_F(AdOverlayTest, RevenueReachesAnalyticsAndTheAttributionFileAsTheSameUsdAmount) {
    ConsentOnRecord(dir.Path());
    Start();
    Seconds(1);  // the banner loads and makes its impression
    ASSERT_TRUE(game->adNetwork().BannerShown());
    std::string value;
    // The fifth parameter is the amount, as in the order that the mediation test pins down.
    for (const FakeAnalytics::Event& e : game->fakeAnalytics()->AllEvents())
        if (e.name == "ad_impression") value = AnalyticsValueText(e.params.at(4).second);
    ASSERT_FALSE(value.empty());
    const std::string file = ReadFile(dir.Path() + "/ad_revenue.csv");
    ASSERT_FALSE(file.empty());
    const std::string line = file.substr(0, file.find('\n'));
    // Takes what lies between the first and the last comma. A line "name,0.002,USD" gives 0.002.
    const std::string amount = line.substr(line.find(',') + 1, line.rfind(',') - line.find(',') - 1);
    // Compared as numbers, because the two texts may be formatted differently.
    EXPECT_EQ(std::stod(amount), std::stod(value)) << line;
    EXPECT_EQ(line.substr(line.rfind(',') + 1), "USD");
    EXPECT_GT(std::stod(amount), 0.0);
    EXPECT_LT(std::stod(amount), 0.01);  // one banner impression is worth a fraction of a cent
}

TEST_F(AdOverlayTest, TheDeviceIdIsStableAcrossLaunchesAndNeverLogged) {
    ConsentOnRecord(dir.Path());
    Start();
    Seconds(0.1);
    // Includes the newline, so later uses cut it to the first 32 characters. Comparing the whole
    // text after the relaunch shows that the file was not rewritten with a new id.
    const std::string id = ReadFile(dir.Path() + "/device_id");
    ASSERT_EQ(id.size(), 33u);  // 32 hex digits and a newline
    game.reset();
    Start();
    Seconds(0.1);
    // A development build's consent request carries it.
    Mediation().developmentBuild = true;
    // Asks for consent again. Without this request the id would not be used in the second launch,
    // and the search of the log would prove little.
    Mediation().ResetCMP();
    Seconds(0.1);
    EXPECT_EQ(game->consent().LastRequest().testDeviceIds, std::vector<std::string>{id.substr(0, 32)});
    EXPECT_EQ(ReadFile(dir.Path() + "/device_id"), id);
    // An empty log would let the loop below pass without checking anything.
    ASSERT_FALSE(log.empty());
    for (const std::string& line : log) EXPECT_EQ(line.find(id.substr(0, 32)), std::string::npos) << line;
}

}  // namespace
}  // namespace zt::test
