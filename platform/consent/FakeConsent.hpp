#pragma once
// The consent framework for tests: answers as scripted, counts calls, and completes every
// callback through the poster. The test writes the stored string itself.
#include <optional>
#include <string>
#include <utility>

#include "platform/consent/ConsentService.hpp"

namespace zt {

class FakeConsent final : public ConsentService {
public:
    explicit FakeConsent(Poster post) : post_(std::move(post)) {}

    void Reset() override { ++resetCount; }
    void RequestInfoUpdate(const ConsentRequest& request, Done onUpdated) override {
        ++updateCount;
        lastRequest = request;
        post_([done = std::move(onUpdated), e = updateError] { done(e); });
    }
    void LoadAndShowFormIfRequired(Done onDismissed) override {
        ++formCount;
        post_([done = std::move(onDismissed), e = formError] { done(e); });
    }
    bool CanRequestAds() const override { return canRequestAds; }

    std::optional<ConsentError> updateError, formError;
    bool canRequestAds = true;
    int resetCount = 0, updateCount = 0, formCount = 0;
    ConsentRequest lastRequest;

private:
    Poster post_;
};

}  // namespace zt
