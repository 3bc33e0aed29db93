#pragma once
// The crash-report service: a dependency check that completes later, then the default app
// instance, which brings the service up (on the desktop: fatal-signal handlers that leave a
// report in the data folder).
//
// Threading: the check runs off the main thread. The desktop service delivers `done` through
// the main-thread queue; a caller that works on either thread (only touching the service and
// posting to the engine) needs no change when the service calls it on its worker instead.
// A completion still queued when its service is destroyed is dropped.
#include <functional>
#include <string_view>

namespace zt {

class CrashReporting {
public:
    // What the dependency check found.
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
    using Poster = std::function<void(std::function<void()>)>;

    virtual ~CrashReporting() = default;

    // Checks, and fixes where it can, what the service needs. A second call while one is
    // running waits for the first to finish.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    // Obtains the service's default app instance, which brings the service up. After an
    // Available check; a second call does nothing.
    virtual void DefaultInstance() = 0;

    // The status as a name for a log line, e.g. "UnavailablePermission".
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
