/*
 * Simulates fetches and activations against an in-memory map of remote values. Fetch and Activate
 * count the call and post a closure; when it runs, it updates the shared state and then reports
 * the outcome, so setters called in between still affect the result. The closures hold the shared
 * data weakly, and those that run after the service is destroyed do nothing.
 */
#include "platform/remote_config/FakeRemoteConfigService.hpp"

#include <utility>

namespace zt {

FakeRemoteConfigService::FakeRemoteConfigService(Poster postToMainThread)
    : post_(std::move(postToMainThread)), data_(std::make_shared<Data>()) {}

void FakeRemoteConfigService::SetDefaults(std::map<std::string, int64_t> defaults) {
    data_->state.SetDefaults(std::move(defaults));
}

void FakeRemoteConfigService::Fetch(FetchCallback onComplete) {
    ++data_->fetchCount;
    data_->state.OnFetchStarted();
    std::weak_ptr<Data> weak = data_;
    post_([weak, onComplete = std::move(onComplete)] {
        // The locked pointer keeps the data alive to the end, even if the callback destroys the
        // service.
        auto d = weak.lock();
        if (!d) return;
        FetchOutcome outcome;
        // The order decides what is used up: with failNext at 2, a throttled or offline completion
        // leaves it at 2. Once nowMs equals throttleEndMs the window is over.
        if (d->nowMs < d->throttleEndMs) {
            d->state.OnFetchThrottled(d->throttleEndMs);
            outcome = FetchOutcome::Throttled;
        } else if (d->offline) {
            d->state.OnFetchFailed();
            outcome = FetchOutcome::Failure;
        } else if (d->failNext > 0) {
            --d->failNext;
            d->state.OnFetchFailed();
            outcome = FetchOutcome::Failure;
        } else {
            d->state.OnFetchSucceeded(d->remote, d->nowMs);
            outcome = FetchOutcome::Success;
        }
        if (onComplete) onComplete(outcome);
    });
}

void FakeRemoteConfigService::Activate(ActivateCallback onComplete) {
    ++data_->activateCount;
    std::weak_ptr<Data> weak = data_;
    post_([weak, onComplete = std::move(onComplete)] {
        auto d = weak.lock();
        if (!d) return;
        // The switch happens when the closure runs, not at the call.
        bool activated = d->state.Activate();
        if (onComplete) onComplete(activated);
    });
}

int64_t FakeRemoteConfigService::GetInt64(const std::string& name) const { return data_->state.GetInt64(name); }
FetchInfo FakeRemoteConfigService::GetFetchInfo() const { return data_->state.Info(); }

void FakeRemoteConfigService::SetRemoteValue(const std::string& name, int64_t value) { data_->remote[name] = value; }
void FakeRemoteConfigService::RemoveRemoteValue(const std::string& name) { data_->remote.erase(name); }
// Replaces an earlier count instead of adding to it; a negative n means none.
void FakeRemoteConfigService::FailNextFetches(int n) { data_->failNext = n > 0 ? n : 0; }
void FakeRemoteConfigService::SetOffline(bool offline) { data_->offline = offline; }
void FakeRemoteConfigService::SetThrottledUntil(int64_t endMs) { data_->throttleEndMs = endMs; }
void FakeRemoteConfigService::SetNowMs(int64_t nowMs) { data_->nowMs = nowMs; }
int FakeRemoteConfigService::FetchCount() const { return data_->fetchCount; }
int FakeRemoteConfigService::ActivateCount() const { return data_->activateCount; }

}  // namespace zt
