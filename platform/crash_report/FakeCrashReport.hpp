#pragma once
// The crash-report service for tests: the check answers the scripted status through the
// poster, and the fake counts the calls. Nothing is installed.
#include <utility>

#include "platform/crash_report/CrashReporting.hpp"

namespace zt {

class FakeCrashReport final : public CrashReporting {
public:
    explicit FakeCrashReport(Poster post) : post_(std::move(post)) {}

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override {
        ++checkCount;
        post_([d = std::move(done), s = status] {
            if (d) d(s);
        });
    }
    void DefaultInstance() override {
        ++startCount;
        up = true;
    }

    DependencyStatus status = DependencyStatus::Available;
    int checkCount = 0, startCount = 0;
    bool up = false;

private:
    Poster post_;
};

}  // namespace zt
