#pragma once
// Desktop remote configuration: an HTTP(S) GET of a JSON parameter set (see
// RemoteConfigJson.hpp) from the URL the player's settings give
// (ZOOMTAIL_REMOTE_CONFIG_URL, read by the caller), through libcurl. An empty URL
// means offline: every fetch fails, delivered like any completion.
//
// https:// checks the server's certificate and name against the system's trusted
// authorities, or against caFile alone when it is set.
//
// Answers: 200 with a parameter object -> Success; 429 -> Throttled until
// now + Retry-After seconds, and fetches started before then fail as throttled
// without touching the network; anything else -> Failure. Redirects are not followed.
//
// Requests run one at a time on a worker thread; completions go through the
// poster. Destroying the service wakes the worker out of any wait (name lookup
// included), joins it and drops completions not yet delivered.
#include "platform/remote_config/RemoteConfigService.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zt {

// Milliseconds since the Unix epoch from the system clock.
int64_t SystemClockMs();

struct HttpRemoteConfigOptions {
    using LogSink = std::function<void(bool isError, const std::string& line)>;

    std::string url;                    // empty = offline
    std::string caFile;                 // empty = the system's trusted authorities
    int timeoutMs = 5000;               // whole request: resolve, connect, handshake, send, receive
    size_t maxBodyBytes = 64 * 1024;
    int64_t defaultRetryAfterSeconds = 60;   // a 429 without a usable Retry-After
    int64_t maxRetryAfterSeconds = 24 * 60 * 60;  // a bogus Retry-After cannot lock fetches out for longer
    std::function<int64_t()> nowMs;     // wall clock, ms since epoch; empty = SystemClockMs. Main thread only.
    LogSink log;                        // empty = nothing is logged. Main thread only.
};

class HttpRemoteConfigService final : public RemoteConfigService {
public:
    explicit HttpRemoteConfigService(Poster postToMainThread, HttpRemoteConfigOptions options = {});
    ~HttpRemoteConfigService() override;

    HttpRemoteConfigService(const HttpRemoteConfigService&) = delete;
    HttpRemoteConfigService& operator=(const HttpRemoteConfigService&) = delete;

    void SetDefaults(std::map<std::string, int64_t> defaults) override;
    void Fetch(FetchCallback onComplete) override;
    void Activate(ActivateCallback onComplete) override;
    int64_t GetInt64(const std::string& name) const override;
    FetchInfo GetFetchInfo() const override;

private:
    struct Core;
    struct Worker;
    std::shared_ptr<Core> core_;      // main-thread state; posted completions hold it weakly
    std::unique_ptr<Worker> worker_;  // null when offline or the URL is unusable
};

}  // namespace zt
