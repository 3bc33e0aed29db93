#pragma once
// The single sender of analytics events. Events are names only; sending is fire-and-forget.
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class AnalysticsControl : public Component {
    ZT_COMPONENT(AnalysticsControl)
public:
    // Logs `log` unconditionally.
    void FireEvent(const std::string& log);
    // Logs `log` only while the player has not bought ad removal ("RemoveAds" 0).
    void FireEventByWatchAds(const std::string& log);

    template <typename B>
    static void Reflect(B& b) {
        ZT_OP(b, FireEvent);
        ZT_OP(b, FireEventByWatchAds);
    }
};

}  // namespace zt
