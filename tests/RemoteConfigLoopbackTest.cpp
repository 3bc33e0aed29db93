// The game fetching its remote parameters from zoomtail-config-server on loopback, the way
// a designer runs it: values served and applied, a throttled answer and a broken file
// reported, and the cat still runs through all of it.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/ChildProcess.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt::test {
namespace {

class RemoteLoopbackTest : public ::testing::Test {
protected:
    TempFolder folder{"zt-remote"};
    std::string dir, paramsFile;
    ChildProcess server, game;

    void SetUp() override {
        ASSERT_FALSE(folder.Path().empty());
        dir = folder.Path();
        paramsFile = dir + "/params.json";
    }
    void TearDown() override {
        game.Kill();
        server.Terminate();
        server.Wait();
    }
    void WriteParams(const std::string& json) { std::ofstream(paramsFile) << json; }

    // Starts the server on a free port and the headless game pointed at it.
    void Start(const std::vector<std::string>& serverExtra = {}) {
        std::vector<std::string> args{"--file", paramsFile, "--port", "0"};
        args.insert(args.end(), serverExtra.begin(), serverExtra.end());
        ASSERT_TRUE(server.Spawn(BuiltProgram("zoomtail-config-server"), args));
        std::string banner;
        ASSERT_TRUE(server.ReadLine(banner));
        const std::string prefix = "listening on ";
        ASSERT_EQ(banner.rfind(prefix, 0), 0u) << banner;
        const std::string url = banner.substr(prefix.size());
        ASSERT_TRUE(game.Spawn(BuiltProgram("zoomtail"), {"--headless", "--data-dir", dir + "/save"},
                               {"ZOOMTAIL_REMOTE_CONFIG_URL=" + url}));
    }

    // Runs frames until the saved key reads `want`, asking for a new fetch now and then.
    bool WaitForSaved(const std::string& key, const std::string& want) {
        for (int i = 0; i < 400; ++i) {
            if (game.Ask("get int " + key) == want) return true;
            if (game.Ask("advance 0.1") != "ok") return false;
            if (i % 40 == 39) game.Ask("remote fetch");
            usleep(2000);
        }
        return false;
    }
    void ExpectCatStillRuns() {
        EXPECT_EQ(game.Ask("advance 2"), "ok");
        EXPECT_EQ(game.Ask("tap 4"), "ok");
        EXPECT_EQ(game.Ask("advance 1"), "ok");
        EXPECT_NE(game.Ask("get float MeterRunCurrent"), "absent");
        EXPECT_EQ(game.Ask("quit"), "ok");
        EXPECT_EQ(game.Wait(), 0) << game.Errors();
    }
};

TEST_F(RemoteLoopbackTest, ServedParametersApplyAndABrokenFileChangesNothing) {
    WriteParams(R"({"UnlockFeatureFlow": 2, "Ads_Inter_Delay": 45})");
    Start();
    ASSERT_TRUE(WaitForSaved("UnlockFeatureFlow", "2")) << game.Errors();
    EXPECT_EQ(game.Ask("get int Ads_Inter_Delay"), "45");

    WriteParams("{\"UnlockFeatureFlow\": 1,");  // a designer's half-saved edit
    EXPECT_EQ(game.Ask("remote fetch"), "ok");
    for (int i = 0; i < 50; ++i) {
        game.Ask("advance 0.1");
        usleep(2000);
    }
    EXPECT_EQ(game.Ask("get int UnlockFeatureFlow"), "2");
    ExpectCatStillRuns();
    EXPECT_NE(game.Errors().find("Fetch failed"), std::string::npos) << game.Errors();
}

TEST_F(RemoteLoopbackTest, AThrottledFetchIsReportedAndTheGameGoesOn) {
    WriteParams(R"({"UnlockFeatureFlow": 2})");
    Start({"--throttle-once", "3600"});
    for (int i = 0; i < 100 && game.Errors().find("throttled") == std::string::npos; ++i) {
        game.Ask("advance 0.1");
        usleep(2000);
    }
    EXPECT_NE(game.Errors().find("Fetch throttled until"), std::string::npos) << game.Errors();
    ExpectCatStillRuns();
}

}  // namespace
}  // namespace zt::test
