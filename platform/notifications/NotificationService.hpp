#pragma once
// The local notification service: channels, and notices sent on a channel to fire at a local
// date-time. What a phone's notification manager offers a game, as far as ours uses it.
#include <cstdint>
#include <string>
#include <vector>

namespace zt {

// The service's 0..4 importance scale.
enum class NotificationImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
};

struct Notification {
    std::string title;
    std::string text;
    std::string smallIcon;  // an icon resource's name ("icon_2")
    std::string largeIcon;
    int64_t fireTime = 0;   // local wall-clock ticks (platform/device/WallClock.hpp)
    bool showTimestamp = false;
};

enum class NotificationStatus { Unknown, Scheduled, Delivered };

// A notice waiting to fire, with the id the service gave it.
struct ScheduledNotification {
    int id = 0;
    std::string channelId;
    Notification notice;
};

class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
    // Returns the notice's id (positive); 0 when the channel is not registered.
    virtual int SendNotification(const Notification& notice, const std::string& channelId) = 0;
    virtual NotificationStatus CheckScheduledNotificationStatus(int id) const = 0;
    virtual void CancelNotification(int id) = 0;
    virtual void CancelAllNotifications() = 0;
    // Waiting notices, earliest first.
    virtual std::vector<ScheduledNotification> Scheduled() const = 0;
};

}  // namespace zt
