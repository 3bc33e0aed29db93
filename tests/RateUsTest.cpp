/*
 * Checks the rating panel and the way from it to a store page. The RateUsTest cases choose stars,
 * call Rate, run one frame and then look at the fake opener, the preference store and the window.
 * The remaining tests cover the pieces beneath: how the page address is built, where its settings
 * come from, and how the desktop opener starts a real program with it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "retention/RateUsControl.hpp"
#include "platform/device/DesktopUrlOpener.hpp"
#include "platform/device/FakeUrlOpener.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/MemoryPrefStore.hpp"

namespace zt::test {
namespace {

class RateUsTest : public ::testing::Test {
protected:
    Engine engine{5};
    MemoryPrefStore store;
    FakeUrlOpener opener;
    StoreSettings settings;
    RateUsControl* rate = nullptr;
    // Tells whether the window still exists: it turns false once the window is destroyed. The
    // plain rate pointer cannot show that and must not be used after the panel has closed.
    Ref<SceneObject> window;

    void SetUp() override {
        engine.Provide<PrefStore>(&store);
        engine.Provide<UrlOpener>(&opener);
        settings.host = "store.test";
        settings.appId = "com.zoomtail.test";
        engine.Provide<StoreSettings>(&settings);
        engine.Build([&] {
            SceneObject* w = engine.CreateRoot("RateUsWindow");
            window = w;
            SceneObject* panel = w->AddChild("Panel");
            // The control sits on a child of the window, so the closing tests prove that the whole
            // window goes and not just the panel.
            rate = panel->AddComponent<RateUsControl>();
            for (int i = 0; i < 5; ++i) rate->star.push_back(panel->AddChild("Star" + std::to_string(i)));
        });
        engine.Step(1 / 60.0f);
    }
};

TEST_F(RateUsTest, ChoosingAStarFillsUpToItAndSetsTheScore) {
    // The argument is an index from 0 and the score is one more: index 2 lights stars 0 to 2 and
    // scores 3.
    rate->ChooseStar(2);
    EXPECT_EQ(rate->rateScore, 3);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rate->star[static_cast<size_t>(i)]->ActiveSelf(), i <= 2);
    // A higher choice has to light again the stars that the first one put out.
    rate->ChooseStar(4);
    for (auto& s : rate->star) EXPECT_TRUE(s->ActiveSelf());
}

TEST_F(RateUsTest, FourStarsCloseThePanelWithoutTheStore) {
    rate->ChooseStar(3);
    rate->Rate();
    engine.Step(1 / 60.0f);
    EXPECT_TRUE(opener.opened.empty());
    // The fallback of -7 comes back only if the key was never written, so a stored 0 would fail
    // here too.
    EXPECT_EQ(store.GetInt("VoteRateUsDone", -7), -7);
    EXPECT_FALSE(window);
}

TEST_F(RateUsTest, FiveStarsAsAuthoredOpenTheStorePageOnceAndStopFurtherPanels) {
    rate->Rate();  // nothing chosen: all five shown as built
    engine.Step(1 / 60.0f);
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"https://store.test/store/apps/details?id=com.zoomtail.test"}));
    EXPECT_EQ(store.GetInt("VoteRateUsDone", 0), 1);
    EXPECT_FALSE(window);
}

TEST_F(RateUsTest, AStorePageThatCannotOpenLeavesThePromptForLater) {
    opener.succeeds = false;
    rate->Rate();
    engine.Step(1 / 60.0f);
    // The attempt is recorded although it failed; the done flag stays unset, so the player can be
    // asked again, and the window closes all the same.
    EXPECT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(store.GetInt("VoteRateUsDone", 0), 0);
    EXPECT_FALSE(window);
}

TEST(StoreUrlTest, IdentifierStaysOneQueryValue) {
    EXPECT_EQ(StoreAppDetailsUrl("h", "com.a-b_c~d"), "https://h/store/apps/details?id=com.a-b_c~d");
    // A raw & or = would start another query value, so everything outside letters, digits and - .
    // _ ~ is percent-encoded, with a space as %20.
    EXPECT_EQ(StoreAppDetailsUrl("h", "x y&z=1;$(rm)"), "https://h/store/apps/details?id=x%20y%26z%3D1%3B%24%28rm%29");
}

TEST(StoreUrlTest, SettingsComeFromTheEnvironmentWithDefaults) {
    ::unsetenv("ZOOMTAIL_STORE_HOST");
    ::setenv("ZOOMTAIL_APP_ID", "", 1);
    // One variable is unset and the other is set but empty; both must fall back to the default.
    StoreSettings d = StoreSettings::FromEnvironment();
    EXPECT_EQ(d.host, StoreSettings::kDefaultHost);
    EXPECT_EQ(d.appId, StoreSettings::kDefaultAppId);
    ::setenv("ZOOMTAIL_STORE_HOST", "apps.example.org", 1);
    ::setenv("ZOOMTAIL_APP_ID", "org.example.cat", 1);
    StoreSettings e = StoreSettings::FromEnvironment();
    EXPECT_EQ(e.host, "apps.example.org");
    EXPECT_EQ(e.appId, "org.example.cat");
    ::unsetenv("ZOOMTAIL_STORE_HOST");
    ::unsetenv("ZOOMTAIL_APP_ID");
}

// A stand-in opener writes how many arguments it got and the first one.
TEST(DesktopUrlOpenerTest, UrlReachesTheProgramAsOneArgumentWithoutAShell) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("zt_opener_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string script = (dir / "opener.sh").string();
    const std::string out = (dir / "args.txt").string();
    // This file appears only if some shell runs the touch commands placed in the URL below.
    const std::string marker = (dir / "injected").string();
    {
        // The inner block closes the script before it is started; Linux refuses to run a file that
        // is still open for writing.
        std::ofstream s(script);
        // The answer is written under a temporary name and then renamed, so once args.txt exists
        // it is complete.
        s << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > '" << out << ".tmp'\nmv '" << out << ".tmp' '" << out << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const std::string url = "https://h/store/apps/details?id=a b;touch " + marker + "&x=$(touch " + marker + ")";
    DesktopUrlOpener opener(script);
    EXPECT_EQ(opener.Command(url), (std::vector<std::string>{script, url}));
    ASSERT_TRUE(opener.Open(url));
    // Open does not hand back the program's result, so the file is polled for up to two seconds,
    // 200 times 10 ms.
    for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + url);
    EXPECT_FALSE(std::filesystem::exists(marker));
    // Text that begins with a dash could be taken for an option by the program, so it is refused.
    EXPECT_FALSE(opener.Open("-n evil"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zt::test
