/*
 * Builds the ad settings from the process environment, keeping the default key otherwise.
 */
#include <cstdlib>

#include "platform/ad_mediation/AdMediationService.hpp"

namespace zt {

AdSettings AdSettings::FromEnvironment() {
    AdSettings s;
    if (const char* key = std::getenv("ZOOMTAIL_AD_APP_KEY"); key && *key) s.appKey = key;
    return s;
}

}  // namespace zt
