/*
 * Passes event names on to the engine's AnalyticsService and drops them when there is none.
 */
#include "core/AnalysticsControl.hpp"

#include "core/SaveKeys.hpp"
#include "platform/analytics/AnalyticsService.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace zt {

void AnalysticsControl::FireEvent(const std::string& log) {
    if (AnalyticsService* service = engine().Find<AnalyticsService>()) service->LogEvent(log);
}

void AnalysticsControl::FireEventByWatchAds(const std::string& log) {
    PrefStore* prefs = engine().Find<PrefStore>();
    // Without a PrefStore the purchase cannot be read, and the event is still sent.
    if (prefs && prefs->Get(keys::RemoveAds) != 0) return;
    FireEvent(log);
}

}  // namespace zt
