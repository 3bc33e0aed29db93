// Quitting a running game: what still arrives from its services afterwards, and what a
// script is told when the save could not be written.
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "app/lib/Game.hpp"
#include "app/lib/HeadlessDriver.hpp"
#include "platform/prefs/MemoryPrefStore.hpp"
#include "tests/support/DriverFixture.hpp"
#include "tests/support/HeadlessGame.hpp"

namespace zt {
namespace {

// A store that saves nothing, as on a full disk.
class FailingStore : public MemoryPrefStore {
public:
    std::string LastError() const override { return "the disk is full"; }
};

// The game fetches its parameters at start; the server answers only once the game has quit,
// while the game object (and its remote-configuration worker) still exists.
TEST(GameQuitTest, AFetchAnsweredAfterQuitIsDropped) {
    test::SilentListener server;
    ASSERT_TRUE(server.Ok());
    ASSERT_EQ(::setenv("ZOOMTAIL_REMOTE_CONFIG_URL", server.Url().c_str(), 1), 0);

    test::TempFolder dir("zt-quit");
    auto game = test::StartHeadlessGame(dir.Path());
    ::unsetenv("ZOOMTAIL_REMOTE_CONFIG_URL");
    ASSERT_TRUE(game);
    game->Step();  // the scene wakes and asks for its parameters

    const int client = server.AcceptClient();
    ASSERT_GE(client, 0) << "the game never asked";
    char request[4096];
    ASSERT_GT(::recv(client, request, sizeof request, 0), 0);

    EXPECT_EQ(game->Quit(), "");
    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
    ASSERT_EQ(::send(client, answer.data(), answer.size(), MSG_NOSIGNAL), static_cast<ssize_t>(answer.size()));
    ::close(client);
    // Time for the worker to read the answer and hand it on; the engine it would go to is gone.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    game.reset();
}

TEST(GameQuitTest, HeadlessExitCodeSaysWhetherTheSaveWasWritten) {
    test::TempFolder dir("zt-quit");
    const auto run = [&](bool storeFails, const std::string& script) {
        HeadlessDriver driver([&] {
            GameOptions o;
            o.dataDir = dir.Path();
            o.headless = true;
            o.nowTicks = ParseLocalDateTime("2026-12-22T10:00:00");
            if (storeFails) o.store = std::make_unique<FailingStore>();
            else o.store = std::make_unique<MemoryPrefStore>();
            return o;
        });
        std::string error;
        EXPECT_TRUE(driver.Start(&error)) << error;
        std::istringstream in(script);
        std::ostringstream out;
        const int code = driver.Run(in, out);
        return std::make_pair(code, out.str());
    };

    EXPECT_EQ(run(false, "advance 1\nquit\n"), std::make_pair(0, std::string("ok\nok\n")));
    const auto [failedCode, failedOut] = run(true, "advance 1\nquit\n");
    EXPECT_EQ(failedCode, 1);
    EXPECT_EQ(failedOut, "ok\nerror: the disk is full\n");
    // The end of input quits too, and a restart that loses the last session says so.
    EXPECT_EQ(run(true, "advance 1\n").first, 1);
    const auto [restartCode, restartOut] = run(true, "restart\n");
    EXPECT_EQ(restartCode, 1);
    EXPECT_EQ(restartOut.rfind("error: restarted, but progress may not be saved: the disk is full", 0), 0u)
        << restartOut;
}

}  // namespace
}  // namespace zt
