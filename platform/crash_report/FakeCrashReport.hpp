#pragma once
// The crash-report service for tests: the check answers the scripted status through the
// poster, and the fake counts the calls. Nothing is installed.
#include <utility>

#include "platform/crash_report/CrashReportService.hpp"

namespace zt {

class FakeCrashReport final : public CrashReportService {
public:
    explicit FakeCrashReport(Poster post) : post_(std::move(post)) {}

    void CheckAndFixDependenciesAsync(CheckDone onDone) override {
        ++checkCount;
        post_([done = std::move(onDone), s = status] {
            if (done) done(s);
        });
    }
    void Start() override {
        ++startCount;
        up = true;
    }
    bool IsUp() const override { return up; }

    DependencyStatus status = DependencyStatus::Available;
    int checkCount = 0, startCount = 0;
    bool up = false;

private:
    Poster post_;
};

}  // namespace zt
