/*
 * Appends events to one list under a mutex; taking them formats the entries past a moving index
 * and leaves the list whole.
 */
#include "platform/analytics/FakeAnalytics.hpp"

namespace zt {

// Takes no lock here, since the overload it calls locks the non-recursive mutex.
void FakeAnalytics::LogEvent(const std::string& name) { LogEvent(name, {}); }

void FakeAnalytics::LogEvent(const std::string& name, const AnalyticsParams& params) {
    std::lock_guard lock(mutex_);
    events_.push_back({name, params});
}

std::vector<std::string> FakeAnalytics::TakeEvents() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    lines.reserve(events_.size() - taken_);
    for (; taken_ < events_.size(); ++taken_) {
        const Event& e = events_[taken_];
        std::string line = e.name;
        for (const auto& [key, value] : e.params) line += " " + key + "=" + AnalyticsValueText(value);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<FakeAnalytics::Event> FakeAnalytics::AllEvents() const {
    std::lock_guard lock(mutex_);
    // The copy is made under the lock.
    return events_;
}

}  // namespace zt
