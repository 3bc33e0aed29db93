#pragma once
// Starts the crash-report service: asks it to check its dependencies and, when they are all
// there, brings it up; otherwise one error line names the status. Nothing waits for it.
#include "platform/engine/Component.hpp"

namespace zt {

class CrashCheck : public Component {
    ZT_COMPONENT(CrashCheck)
public:
    void Start() override;
};

}  // namespace zt
