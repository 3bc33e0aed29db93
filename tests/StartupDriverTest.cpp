// Both hosts start on the loading scene; the headless driver answers its first command once
// the room is up, with the wall clock where the script set it. The development scene fills the
// currencies only in a named data folder, and a scene that cannot be built stops the start.
#include <filesystem>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "app/lib/Game.hpp"
#include "app/lib/HeadlessDriver.hpp"
#include "content/GameContent.hpp"
#include "core/GameMaster.hpp"
#include "platform/device/WallClock.hpp"
#include "tests/support/HeadlessGame.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt {
namespace {

constexpr const char* kNow = "2026-03-04T10:00:00";

std::unique_ptr<HeadlessDriver> Driver(const std::string& dataDir, bool development,
                                       const std::string& contentDir = "") {
    return std::make_unique<HeadlessDriver>([=] {
        GameOptions o;
        o.dataDir = dataDir;
        o.contentDir = contentDir;
        o.headless = true;
        o.nowTicks = ParseLocalDateTime(kNow);
        o.development = development;
        return o;
    });
}

TEST(StartupDriverTest, TheFirstCommandFindsTheRoomUpAfterTheLoadingScene) {
    test::TempFolder dir("zt-startup");
    test::ConsentOnRecord(dir.Path());
    auto driver = Driver(dir.Path(), false);
    std::string error;
    ASSERT_TRUE(driver->Start(&error)) << error;
    Engine& e = driver->game()->engine();
    EXPECT_EQ(e.SceneName(), "MainScene");
    EXPECT_EQ(e.FindPath("LoadingCanvas"), nullptr);
    EXPECT_GE(e.time().unscaledTime, 1.85) << "the loading scene did not play";
    // The clock the script gave is when the room opens: the loading frames did not move it.
    const int64_t now = *ParseLocalDateTime(kNow);
    EXPECT_LT(driver->game()->clock().LocalTicks() - now, 10'000'000 / 10);
    EXPECT_EQ(driver->Execute("active Canvas/TopBar"), "true");
    // Not a development start: the read-out is hidden and the currencies are the save's own.
    EXPECT_EQ(driver->Execute("get int Diamond"), "absent");
    EXPECT_EQ(driver->Execute("active Canvas/Fps"), "false");
    // A restart goes through the loading scene again.
    EXPECT_EQ(driver->Execute("restart"), "ok");
    EXPECT_EQ(driver->game()->engine().SceneName(), "MainScene");
    EXPECT_GE(driver->game()->engine().time().unscaledTime, 1.85);
}

TEST(StartupDriverTest, TheBackKeyDuringTheLoadingSceneDoesNothing) {
    test::TempFolder dir("zt-startup");
    GameOptions o;
    o.dataDir = dir.Path();
    o.headless = true;
    o.nowTicks = ParseLocalDateTime(kNow);
    o.loadingScene = true;
    std::string error;
    auto game = Game::Create(std::move(o), &error);
    ASSERT_TRUE(game) << error;
    ASSERT_NE(game->engine().FindPath("LoadingCanvas"), nullptr) << "not on the loading scene";
    EXPECT_EQ(game->Escape(), Game::EscapeAnswer::Ignored);
    EXPECT_FALSE(game->QuitRequested());
    ASSERT_TRUE(game->AwaitMainScene(&error)) << error;
    EXPECT_EQ(game->engine().SceneName(), "MainScene");
    EXPECT_TRUE(game->Quit().empty());
}

TEST(StartupDriverTest, TheDevelopmentSceneFillsTheCurrenciesAndShowsTheFps) {
    test::TempFolder dir("zt-startup-dev");
    test::ConsentOnRecord(dir.Path());
    auto driver = Driver(dir.Path(), true);
    std::string error;
    ASSERT_TRUE(driver->Start(&error)) << error;
    EXPECT_EQ(driver->Execute("get int Diamond"), "999999");
    EXPECT_EQ(driver->Execute("get int GoldCoin"), "99999999");
    // The room read the filled store at its start.
    EXPECT_EQ(GameMaster::myInstance(driver->game()->engine())->goldCoin, 99999999);
    EXPECT_EQ(driver->Execute("active Canvas/Fps"), "true");
    EXPECT_EQ(driver->Execute("text Canvas/Fps"), "59");
}

TEST(StartupDriverTest, AMissingLoadingSceneStopsTheStartWithTheReason) {
    test::TempFolder dir("zt-startup-broken");
    test::TempFolder content("zt-startup-content");
    namespace fs = std::filesystem;
    fs::copy(DefaultContentDir(), content.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    ASSERT_TRUE(fs::remove(fs::path(content.Path()) / "layouts" / "loading.json"));
    auto driver = Driver(dir.Path(), false, content.Path());
    std::string error;
    EXPECT_FALSE(driver->Start(&error));
    EXPECT_NE(error.find("LoadingScene"), std::string::npos) << error;
    EXPECT_NE(error.find("loading"), std::string::npos) << error;
}

}  // namespace
}  // namespace zt
