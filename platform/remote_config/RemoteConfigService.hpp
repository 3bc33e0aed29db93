#pragma once
// The remote configuration service: integer parameters fetched from a server,
// with defaults registered by the game. Fetched values stay invisible until
// Activate, so a launch never changes its parameters in the middle of a frame.
//
// Threading: every method is called on the main thread. Completions (fetch and
// activation) are never run inline and never on a worker: they go through the
// poster given to the implementation, which the game drains on the main thread.
// The poster itself may be called from any thread and must be thread-safe.
// A completion still queued when its service is destroyed is dropped.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace zt {

// Outcome of one fetch, handed to its completion.
enum class FetchOutcome {
    Success,    // the server answered with a parameter set; it waits for Activate
    Failure,    // no network, refused, timed out, bad answer, malformed body
    Throttled,  // the server asked us to wait, or we are still inside that wait
};

// What the service reports about its fetches (see FetchInfo).
enum class LastFetchStatus {
    NoFetchYet,  // no fetch started
    Pending,     // a fetch is in flight and none has completed yet
    Success,     // the last completed fetch succeeded
    Failure,     // the last completed fetch failed for a reason other than throttling
    Throttled,   // the last completed fetch was throttled (a failure whose reason is throttling)
};

// Times are milliseconds since the Unix epoch, read from the service's clock.
struct FetchInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::NoFetchYet;
    int64_t throttleEndTimeMs = 0;           // fetches started before this fail as throttled; 0 = none
    int64_t lastSuccessfulFetchTimeMs = 0;   // 0 = never
};

class RemoteConfigService {
public:
    using Poster = std::function<void(std::function<void()>)>;
    using FetchCallback = std::function<void(FetchOutcome)>;
    // true when a fetched set was made active, false when there was nothing new to activate.
    using ActivateCallback = std::function<void(bool activated)>;

    virtual ~RemoteConfigService() = default;

    // Replaces the defaults; takes effect at once (nothing to await).
    virtual void SetDefaults(std::map<std::string, int64_t> defaults) = 0;
    // Starts a fetch. The service keeps no cache: every call asks the server,
    // unless a throttle window is open. onComplete runs via the poster.
    // Parameters the server sends that are not among the defaults are ignored.
    virtual void Fetch(FetchCallback onComplete) = 0;
    // Makes the last fetched set the active one (the HTTP service at once, the stand-in through
    // the poster), then onComplete through the poster.
    // Parameters missing from that set read their defaults again.
    virtual void Activate(ActivateCallback onComplete) = 0;
    // Active value, else the default, else 0.
    virtual int64_t GetInt64(const std::string& name) const = 0;
    virtual FetchInfo GetFetchInfo() const = 0;
};

}  // namespace zt
