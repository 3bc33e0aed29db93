#pragma once
// The crash-report service as the game sees it. The platform's service implements it; tests
// fake it. The check runs off the main thread and calls `done` there, on its worker: `done`
// may touch only the service and the engine's queue. The service finishes or drops a check
// before the engine that asked for it goes away.
#include <functional>
#include <string_view>

namespace zt {

class CrashReporting {
public:
    enum class DependencyStatus {
        Available,
        UnavailableDisabled,
        UnavailableInvalid,
        UnavailableMissing,
        UnavailablePermission,
        UnavailableUpdating,
        UnavailableUpdaterequired,
        UnavailableOther,
    };
    virtual ~CrashReporting() = default;
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    // Obtains the service's default app instance, which brings the service up.
    virtual void DefaultInstance() = 0;

    static std::string_view StatusName(DependencyStatus s) {
        switch (s) {
            case DependencyStatus::Available: return "Available";
            case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
            case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
            case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
            case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
            case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
            case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
            case DependencyStatus::UnavailableOther: return "UnavailableOther";
        }
        return "Unknown";
    }
};

}  // namespace zt
