#pragma once
// The crash-report service: a dependency check that completes later, then a start that brings
// the service up (on the desktop: fatal-signal handlers that leave a report in the data folder).
//
// Threading: call every method on the main thread. The check runs off the main thread, but its
// completion is never run inline nor on the worker: it goes through the poster the
// implementation was given (the main-thread queue), so the caller may log and touch game state.
// A completion still queued when its service is destroyed is dropped.
#include <functional>

namespace zt {

// What the dependency check found.
enum class DependencyStatus {
    Available,              // everything the service needs is there: Start may follow
    UnavailableMissing,     // something it needs is missing and could not be made
    UnavailablePermission,  // it is there but the game may not use it
    UnavailableOther,
};

// The status as a name for a log line, e.g. "UnavailablePermission".
constexpr const char* DependencyStatusName(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

class CrashReportService {
public:
    using Poster = std::function<void(std::function<void()>)>;
    using CheckDone = std::function<void(DependencyStatus)>;

    virtual ~CrashReportService() = default;

    // Checks, and fixes where it can, what the service needs; onDone gets the status through
    // the poster. A second call while one is running waits for the first to finish.
    virtual void CheckAndFixDependenciesAsync(CheckDone onDone) = 0;
    // Brings the service up (the default app instance). Only after an Available check; a
    // second call does nothing.
    virtual void Start() = 0;
    virtual bool IsUp() const = 0;
};

}  // namespace zt
