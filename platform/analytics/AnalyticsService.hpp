#pragma once
// Where the game reports named events. Sending is fire-and-forget: callers never wait
// for or check a result, and no game state depends on an event having been sent.
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace zt {

// A parameter is text or a number (whole or floating).
using AnalyticsValue = std::variant<std::string, long long, double>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

// Plain text of a value: the string itself, a decimal integer, or the shortest decimal
// that reads back as the same double ("0.25", "1e+20"; "nan"/"inf" for non-finite).
std::string AnalyticsValueText(const AnalyticsValue& value);

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    virtual void LogEvent(const std::string& name) = 0;
    // Parameters keep their order.
    virtual void LogEvent(const std::string& name, const AnalyticsParams& params) = 0;
    // Everything logged before the call has been delivered when it returns.
    virtual void Flush() {}
};

}  // namespace zt
