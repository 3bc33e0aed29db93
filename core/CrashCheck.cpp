#include "core/CrashCheck.hpp"

#include <string>

#include "core/CrashReporting.hpp"
#include "platform/engine/Engine.hpp"

namespace zt {

void CrashCheck::Start() {
    CrashReporting* service = engine().Find<CrashReporting>();
    if (!service) return;  // a build without the service: nothing to start
    Engine* eng = &engine();
    // Runs on the service's worker: it brings the service up itself, and the log line goes
    // through the main-thread queue (the component may be gone by then).
    service->CheckAndFixDependenciesAsync([service, eng](CrashReporting::DependencyStatus status) {
        if (status == CrashReporting::DependencyStatus::Available) {
            service->DefaultInstance();
            return;
        }
        eng->Post([eng, status] {
            eng->log().Error("Could not resolve all crash-report dependencies: " +
                             std::string(CrashReporting::StatusName(status)));
        });
    });
}

}  // namespace zt
