#pragma once
// Analytics for tests and the headless driver: keeps every event in memory.
#include <mutex>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsService.hpp"

namespace zt {

class FakeAnalytics : public AnalyticsService {
public:
    struct Event {
        std::string name;
        AnalyticsParams params;
    };

    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const AnalyticsParams& params) override;

    // The events logged since the previous take, one line each: "Name" or
    // "Name key=value key=value", oldest first.
    std::vector<std::string> TakeEvents();
    // Every event logged since construction, including those already taken.
    std::vector<Event> AllEvents() const;

private:
    mutable std::mutex mutex_;
    std::vector<Event> events_;
    size_t taken_ = 0;
};

}  // namespace zt
