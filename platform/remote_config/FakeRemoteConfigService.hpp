#pragma once
// Remote configuration for tests and headless runs: the "server" is a map the
// test fills. No threads: each fetch or activation posts one closure, and it
// completes when the poster's queue is drained. Fetches read the remote values
// (and the offline / failure / throttle script) at that moment.
#include "platform/remote_config/RemoteConfigService.hpp"
#include "platform/remote_config/RemoteConfigState.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace zt {

class FakeRemoteConfigService final : public RemoteConfigService {
public:
    explicit FakeRemoteConfigService(Poster postToMainThread);

    void SetDefaults(std::map<std::string, int64_t> defaults) override;
    void Fetch(FetchCallback onComplete) override;
    void Activate(ActivateCallback onComplete) override;
    int64_t GetInt64(const std::string& name) const override;
    FetchInfo GetFetchInfo() const override;

    // The server side.
    void SetRemoteValue(const std::string& name, int64_t value);
    void RemoveRemoteValue(const std::string& name);
    // The next n fetch completions fail (after any offline / throttle check).
    void FailNextFetches(int n);
    void SetOffline(bool offline);
    // Fetches completing before endMs fail as throttled; FetchInfo reports endMs.
    void SetThrottledUntil(int64_t endMs);
    void SetNowMs(int64_t nowMs);  // the clock behind fetch times and the throttle window

    int FetchCount() const;       // Fetch calls so far
    int ActivateCount() const;    // Activate calls so far

private:
    struct Data {
        RemoteConfigState state;
        std::map<std::string, int64_t> remote;
        int failNext = 0;
        bool offline = false;
        int64_t throttleEndMs = 0;
        int64_t nowMs = 0;
        int fetchCount = 0;
        int activateCount = 0;
    };
    Poster post_;
    std::shared_ptr<Data> data_;  // posted closures hold it weakly
};

}  // namespace zt
