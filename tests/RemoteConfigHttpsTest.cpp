// The game's own fetch path against loopback servers: https with a self-signed certificate
// (trusted only through the CA-file setting), and a server that accepts and never answers
// while the player quits.
#include <httplib.h>

#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/lib/Game.hpp"
#include "platform/engine/Log.hpp"
#include "platform/prefs/MemoryPrefStore.hpp"
#include "platform/remote_config/HttpRemoteConfigService.hpp"
#include "platform/remote_config/RemoteConfigService.hpp"
#include "tests/support/DriverFixture.hpp"
#include "tests/support/HeadlessGame.hpp"
#include "tests/support/TestCertificate.hpp"

namespace zt {
namespace {

using namespace std::chrono_literals;

// An https server on a free loopback port, serving one parameter set.
class HttpsParameterServer {
public:
    HttpsParameterServer(const test::TestCertificate& cert, std::string body)
        : server_(cert.Cert(), cert.Key()), body_(std::move(body)) {
        server_.Get("/params.json", [this](const httplib::Request&, httplib::Response& res) {
            ++served_;
            res.set_content(body_, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ > 0) thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~HttpsParameterServer() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    bool Ok() const { return server_.is_valid() && port_ > 0; }
    std::string Url(const std::string& host = "127.0.0.1") const {
        return "https://" + host + ":" + std::to_string(port_) + "/params.json";
    }
    int Served() const { return served_; }

private:
    httplib::SSLServer server_;
    std::string body_;
    int port_ = -1;
    std::atomic<int> served_{0};
    std::thread thread_;
};

// Captures a game's log lines from the moment it is made.
class LogCapture {
public:
    explicit LogCapture(Logger& log) : log_(log) {
        log_.SetSink([this](bool, const std::string& line) {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
        });
    }
    ~LogCapture() { log_.SetSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    bool Has(const std::string& part) {
        std::lock_guard lock(mutex_);
        for (const auto& l : lines_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

private:
    Logger& log_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// A headless game whose settings point at `url`, the CA file set when not empty. The
// settings are read at creation, so they are cleared again right after.
std::unique_ptr<Game> StartGame(const test::TempFolder& dir, const std::string& url, const std::string& caFile) {
    ::setenv("ZOOMTAIL_REMOTE_CONFIG_URL", url.c_str(), 1);
    if (caFile.empty()) {
        ::unsetenv("ZOOMTAIL_REMOTE_CONFIG_CA_FILE");
    } else {
        ::setenv("ZOOMTAIL_REMOTE_CONFIG_CA_FILE", caFile.c_str(), 1);
    }
    auto game = test::StartHeadlessGame(dir.Path());
    ::unsetenv("ZOOMTAIL_REMOTE_CONFIG_URL");
    ::unsetenv("ZOOMTAIL_REMOTE_CONFIG_CA_FILE");
    return game;
}

// Runs frames until the game's first fetch has completed, either way.
LastFetchStatus RunUntilFetched(Game& game) {
    auto* service = game.engine().Find<RemoteConfigService>();
    if (!service) return LastFetchStatus::NoFetchYet;
    const auto end = std::chrono::steady_clock::now() + 10s;
    for (;;) {
        game.Step();
        const LastFetchStatus status = service->GetFetchInfo().lastFetchStatus;
        if (status == LastFetchStatus::Success || status == LastFetchStatus::Failure ||
            status == LastFetchStatus::Throttled || std::chrono::steady_clock::now() > end)
            return status;
        std::this_thread::sleep_for(2ms);
    }
}

TEST(RemoteConfigHttpsTest, ASelfSignedServerIsTrustedOnlyThroughTheCaFileSetting) {
    test::TempFolder dir("zt-https");
    ASSERT_FALSE(dir.Path().empty());
    test::TestCertificate cert;
    ASSERT_TRUE(cert.Ok());
    const std::string caFile = dir.Path() + "/test-ca.pem";
    ASSERT_TRUE(cert.WriteCertificatePem(caFile));
    HttpsParameterServer server(cert, R"({"UnlockFeatureFlow": 2})");
    ASSERT_TRUE(server.Ok());

    {
        auto game = StartGame(dir, server.Url(), caFile);
        ASSERT_TRUE(game);
        LogCapture log(game->engine().log());
        ASSERT_EQ(RunUntilFetched(*game), LastFetchStatus::Success);
        // The game applies a fetched set at its next fetch's completion (it asks twice at start).
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (game->prefs().GetInt("UnlockFeatureFlow", -1) != 2 && std::chrono::steady_clock::now() < end) {
            game->Step();
            std::this_thread::sleep_for(2ms);
        }
        EXPECT_EQ(game->prefs().GetInt("UnlockFeatureFlow", -1), 2);
        EXPECT_FALSE(log.Has("secure connection"));
    }
    const int servedWhenTrusted = server.Served();
    EXPECT_GE(servedWhenTrusted, 1);
    const auto refused = [&](const std::string& url, const std::string& ca) {
        auto game = StartGame(dir, url, ca);
        if (!game) return false;
        LogCapture log(game->engine().log());
        const LastFetchStatus status = RunUntilFetched(*game);
        EXPECT_NE(game->prefs().GetInt("UnlockFeatureFlow", -1), 2);
        EXPECT_TRUE(log.Has("secure connection")) << url;
        return status == LastFetchStatus::Failure;
    };
    // Not told to trust it: the system's authorities do not know it.
    EXPECT_TRUE(refused(server.Url(), ""));
    // Trusted, but under a name the certificate was not made for.
    EXPECT_TRUE(refused(server.Url("localhost"), caFile));
    EXPECT_EQ(server.Served(), servedWhenTrusted);  // refused before any request was sent
}

TEST(RemoteConfigHttpsTest, QuitDoesNotWaitForAServerThatNeverAnswers) {
    for (const char* scheme : {"http", "https"}) {
        SCOPED_TRACE(scheme);
        // Accepts the connection and then says nothing, not even a TLS greeting.
        test::SilentListener server;
        ASSERT_TRUE(server.Ok());

        test::TempFolder dir("zt-hang");
        auto game = StartGame(dir, server.Url(scheme), "");
        ASSERT_TRUE(game);
        game->Step();  // the scene wakes and asks for its parameters
        // The client's first bytes (request or TLS hello) show the fetch is under way.
        const int client = server.AcceptClient();
        ASSERT_GE(client, 0) << "the game never asked";
        // Let the client settle into its long wait for an answer (its short connect timers done).
        std::this_thread::sleep_for(400ms);

        const auto before = std::chrono::steady_clock::now();
        EXPECT_EQ(game->Quit(), "");
        game.reset();
        // The fetch's own timeout is 5 s: this shows it was cut short, not waited out.
        EXPECT_LT(std::chrono::steady_clock::now() - before, 500ms);
        ::close(client);
    }
}

}  // namespace
}  // namespace zt
