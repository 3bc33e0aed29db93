#pragma once
// Main-thread bookkeeping shared by the service implementations: defaults,
// the fetched set waiting for activation, the active set and the fetch info.
// Only the way a fetch is carried out differs between implementations.
#include "platform/remote_config/RemoteConfigService.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zt {

class RemoteConfigState {
public:
    void SetDefaults(std::map<std::string, int64_t> defaults);
    int64_t GetInt64(const std::string& name) const;
    const FetchInfo& Info() const { return info_; }

    bool IsThrottled(int64_t nowMs) const { return nowMs < info_.throttleEndTimeMs; }

    void OnFetchStarted();
    // Keeps the values whose names are among the defaults; the other names go to
    // *unknownNames (if given) so the caller can log them.
    void OnFetchSucceeded(const std::map<std::string, int64_t>& values, int64_t nowMs,
                          std::vector<std::string>* unknownNames = nullptr);
    void OnFetchFailed();
    // throttleEndMs == 0 keeps the current throttle end (a fetch refused inside the window).
    void OnFetchThrottled(int64_t throttleEndMs);
    // Returns true when a fetched set became active.
    bool Activate();

private:
    std::map<std::string, int64_t> defaults_;
    std::map<std::string, int64_t> fetched_;
    std::map<std::string, int64_t> active_;
    bool hasFetched_ = false;  // fetched_ holds a set not activated yet
    bool anyCompleted_ = false;
    FetchInfo info_;
};

}  // namespace zt
