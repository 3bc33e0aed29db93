/*
 * Forwards each call to the first service and then the second, so Flush returns after both have
 * flushed.
 */
#include "platform/analytics/AnalyticsTee.hpp"

namespace zt {

void AnalyticsTee::LogEvent(const std::string& name) {
    first_.LogEvent(name);
    second_.LogEvent(name);
}

void AnalyticsTee::LogEvent(const std::string& name, const AnalyticsParams& params) {
    first_.LogEvent(name, params);
    second_.LogEvent(name, params);
}

void AnalyticsTee::Flush() {
    first_.Flush();
    second_.Flush();
}

}  // namespace zt
