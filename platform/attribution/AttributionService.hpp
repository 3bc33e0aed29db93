#pragma once
// The attribution service: ad revenue reported per impression. Fire-and-forget.
#include <string>

namespace zt {

class AttributionService {
public:
    virtual ~AttributionService() = default;
    // `source` is the service's identifier of the mediation network; amount in `currency`.
    virtual void TrackAdRevenue(const std::string& source, double amount, const std::string& currency) = 0;
};

}  // namespace zt
