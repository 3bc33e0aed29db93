/*
 * Moves parameter values through two stages: a successful fetch fills a waiting set, and Activate
 * copies it over the active set that GetInt64 reads before the defaults. Defaults must be set
 * before a fetch succeeds, because they decide which names are kept at that moment.
 */
#include "platform/remote_config/RemoteConfigState.hpp"

#include <utility>

namespace zt {

void RemoteConfigState::SetDefaults(std::map<std::string, int64_t> defaults) {
    defaults_ = std::move(defaults);
}

int64_t RemoteConfigState::GetInt64(const std::string& name) const {
    if (auto it = active_.find(name); it != active_.end()) return it->second;
    if (auto it = defaults_.find(name); it != defaults_.end()) return it->second;
    return 0;
}

void RemoteConfigState::OnFetchStarted() {
    // Once a fetch has completed, its outcome stays visible while later ones run.
    if (!anyCompleted_) info_.lastFetchStatus = LastFetchStatus::Pending;
}

void RemoteConfigState::OnFetchSucceeded(const std::map<std::string, int64_t>& values, int64_t nowMs,
                                         std::vector<std::string>* unknownNames) {
    fetched_.clear();
    for (const auto& [name, value] : values) {
        if (defaults_.count(name)) {
            fetched_[name] = value;
        } else if (unknownNames) {
            unknownNames->push_back(name);
        }
    }
    // Set even when no name was kept; activating that empty set returns every parameter to its
    // default.
    hasFetched_ = true;
    anyCompleted_ = true;
    info_.lastFetchStatus = LastFetchStatus::Success;
    info_.lastSuccessfulFetchTimeMs = nowMs;
}

// A set still waiting for activation survives a failed fetch.
void RemoteConfigState::OnFetchFailed() {
    anyCompleted_ = true;
    info_.lastFetchStatus = LastFetchStatus::Failure;
}

void RemoteConfigState::OnFetchThrottled(int64_t throttleEndMs) {
    anyCompleted_ = true;
    info_.lastFetchStatus = LastFetchStatus::Throttled;
    if (throttleEndMs != 0) info_.throttleEndTimeMs = throttleEndMs;
}

bool RemoteConfigState::Activate() {
    if (!hasFetched_) return false;
    active_ = fetched_;
    hasFetched_ = false;
    return true;
}

}  // namespace zt
