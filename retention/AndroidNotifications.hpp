#pragma once
// The six reminders of the first launch, spread over the next four days to bring the player
// back. Sent once in the game's lifetime, in the language current then; never rescheduled.
#include <cstdint>
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

// A local date-time in wall-clock ticks (platform/device/WallClock.hpp).
struct LocalDateTime {
    int64_t ticks = 0;
};

class AndroidNotifications : public Component {
    ZT_COMPONENT(AndroidNotifications)
public:
    static constexpr const char* kTitle = "Zoomtail - Purrloop ";  // the trailing space is the game's
    static constexpr const char* kDescription = "Generic Notifications";
    static constexpr const char* kSmallIcon = "icon_2";
    static constexpr const char* kLargeIcon = "icon_1";
    static constexpr const char* kTestChannel = "example_channel_id";

    void Start() override { NotifyControl(); }

    // Schedules the six reminders unless an earlier launch did.
    void NotifyControl();
    // One notice on its own channel, due `fireTimeMinutes` from now.
    void StartNotice(const std::string& idChannel, const std::string& name, const std::string& title,
                     const std::string& text, int fireTimeMinutes);
    // The same at a local date-time (the name stays though it holds a date-time).
    void StartNotice(const std::string& idChannel, const std::string& name, const std::string& title,
                     const std::string& text, LocalDateTime fireTimeMinutes);
    // A test notice 20 seconds from now; nothing in the game calls it.
    void StartNotice();

    template <typename B>
    static void Reflect(B& b) {
        ZT_OP_AS(b, StartNotice, void());
    }
};

}  // namespace zt
