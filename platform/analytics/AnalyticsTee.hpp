#pragma once
// Sends every event to two services: a headless run keeps its events in memory for the
// script's `events` command and in the data folder's file, as the window does.
#include "platform/analytics/AnalyticsService.hpp"

namespace zt {

class AnalyticsTee : public AnalyticsService {
public:
    // Neither is owned; both must outlive the tee.
    AnalyticsTee(AnalyticsService& first, AnalyticsService& second) : first_(first), second_(second) {}

    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const AnalyticsParams& params) override;
    void Flush() override;

private:
    AnalyticsService& first_;
    AnalyticsService& second_;
};

}  // namespace zt
