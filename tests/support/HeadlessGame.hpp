#pragma once
// The whole game, headless, on a memory store: what tests that need the real scene start.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/lib/Game.hpp"
#include "platform/consent/DesktopConsent.hpp"
#include "platform/consent/SharedPreferences.hpp"
#include "platform/prefs/MemoryPrefStore.hpp"

namespace zt::test {

// A player who answered the consent window at an earlier launch, so this one opens on the room.
inline void ConsentOnRecord(const std::string& dataDir, bool accepted = true) {
    SharedPreferences(dataDir + "/shared_prefs.txt")
        .PutString(kAdditionalConsentKey, accepted ? DesktopConsent::kAcceptString : DesktopConsent::kDeclineString);
}

// `ints` are saved values the game finds at start (e.g. a rich player's gold). The player is
// past the tutorial (the full room) unless `ints` gives "TutorialAtStart".
inline std::unique_ptr<Game> StartHeadlessGame(const std::string& dataDir, const std::map<std::string, int>& ints = {}) {
    auto store = std::make_unique<MemoryPrefStore>();
    store->SetInt("TutorialAtStart", 5);
    for (const auto& [key, value] : ints) store->SetInt(key, value);
    GameOptions options;
    options.dataDir = dataDir;
    options.headless = true;
    options.store = std::move(store);
    std::string error;
    auto game = Game::Create(std::move(options), &error);
    EXPECT_TRUE(game) << error;
    return game;
}

// A loopback listener that takes connections and never says a word: a server that hangs.
class SilentListener {
public:
    SilentListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) return;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 4) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        port_ = ntohs(a.sin_port);
    }
    ~SilentListener() {
        if (fd_ >= 0) ::close(fd_);
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    bool Ok() const { return fd_ >= 0; }

    // The first client's socket once it connected and sent its first bytes (a request or a
    // TLS greeting), or -1 after `timeoutMs` of either. The caller closes it.
    int AcceptClient(int timeoutMs = 5000) const {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) != 1) return -1;
        const int client = ::accept(fd_, nullptr, nullptr);
        if (client < 0) return -1;
        pollfd q{client, POLLIN, 0};
        if (::poll(&q, 1, timeoutMs) != 1) {
            ::close(client);
            return -1;
        }
        return client;
    }
    // scheme://127.0.0.1:port/params
    std::string Url(const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(port_) + "/params";
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace zt::test
