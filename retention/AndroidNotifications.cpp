/*
 * Schedules a one-time batch of local notices and offers single sends by delay, by date-time or as
 * a test. NotifyControl builds the batch, the two StartNotice overloads with parameters turn their
 * time into absolute ticks, and Send registers the channel and hands the notice to the service.
 * The saved FirstNoticeSend flag is read before the batch and written after it, so later launches
 * schedule nothing.
 */
#include "retention/AndroidNotifications.hpp"

#include "core/SaveKeys.hpp"
#include "platform/device/WallClock.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/localization/Localization.hpp"
#include "platform/notifications/NotificationService.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace zt {
namespace {
constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;

// Notices 2 to 6: day D after today, at hour H.
struct Reminder {
    const char* channel;
    const char* name;
    const char* term;
    int day;
    int hour;
};
// Each day is at least 1, so these times lie ahead even for a launch at 23:59; a day of 0 could
// already be past.
constexpr Reminder kReminders[] = {
    {"Noti General 2", "Notice 2", "Notify 2.1", 1, 12},
    {"Noti General 2.5", "Notice 2.5", "Notify 2.1", 1, 18},
    {"Noti General 3", "Notice 3", "Notify 3.1", 2, 12},
    {"Noti General 4", "Notice 4", "Notify 4.1", 3, 20},
    {"Noti General 5", "Notice 5", "Notify 5.1", 4, 12},
};

void Send(Engine& engine, const std::string& idChannel, const std::string& name, const std::string& title,
          const std::string& text, int64_t fireTicks) {
    NotificationService* service = engine.Find<NotificationService>();
    if (!service) return;
    // Newer Android releases drop a notice whose channel does not exist, so the channel is
    // registered before the send.
    service->RegisterNotificationChannel({idChannel, name, AndroidNotifications::kDescription,
                                          NotificationImportance::High});
    Notification n;
    n.title = title;
    n.text = text;
    n.smallIcon = AndroidNotifications::kSmallIcon;
    n.largeIcon = AndroidNotifications::kLargeIcon;
    n.fireTime = fireTicks;
    n.showTimestamp = true;
    service->SendNotification(n, idChannel);  // fire-and-forget
}

// Falls back to the system clock when the engine holds no WallClock, so callers get a time either
// way.
int64_t Now(Engine& engine) {
    const WallClock* clock = engine.Find<WallClock>();
    return clock ? clock->LocalTicks() : SystemClock().LocalTicks();
}
}  // namespace

void AndroidNotifications::NotifyControl() {
    Engine& e = engine();
    PrefStore* prefs = e.Find<PrefStore>();
    // With no service there is nothing to schedule on: the flag waits for a launch that has one.
    if (!prefs || !e.Find<NotificationService>()) return;
    const int64_t now = Now(e);
    // Going to whole days and back drops the time of day: a launch on Tuesday at 15:30 gives
    // Tuesday 00:00, and day 1 at hour 12 is then Wednesday noon.
    const int64_t today = LocalDayNumber(now) * kTicksPerDay;  // today at 00:00
    if (prefs->Get(keys::FirstNoticeSend) != 0) return;
    const Localization* loc = e.Find<Localization>();
    // Without localization the text is empty, but the notice is still scheduled.
    const auto term = [loc](const char* name) { return loc ? loc->GetTerm(name) : std::string(); };
    // The plain int picks the overload that counts from now: 180 minutes is three hours after
    // launch.
    StartNotice("Noti General 1", "Notice 1", kTitle, term("Notify 1"), 180);
    for (const Reminder& r : kReminders) {
        StartNotice(r.channel, r.name, kTitle, term(r.term),
                    LocalDateTime{today + r.day * kTicksPerDay + r.hour * kTicksPerHour});
    }
    // Written after the loop, so a launch cut off midway tries the batch again.
    prefs->Set(keys::FirstNoticeSend, 1);
}

void AndroidNotifications::StartNotice(const std::string& idChannel, const std::string& name,
                                       const std::string& title, const std::string& text, int fireTimeMinutes) {
    // At most about 4000 years ahead: ticks stay far inside their range.
    Send(engine(), idChannel, name, title, text, Now(engine()) + int64_t{fireTimeMinutes} * kTicksPerMinute);
}

void AndroidNotifications::StartNotice(const std::string& idChannel, const std::string& name,
                                       const std::string& title, const std::string& text,
                                       LocalDateTime fireTimeMinutes) {
    Send(engine(), idChannel, name, title, text, fireTimeMinutes.ticks);
}

// Talks to the service directly instead of through Send, because it needs the id that
// SendNotification returns.
void AndroidNotifications::StartNotice() {
    NotificationService* service = engine().Find<NotificationService>();
    if (!service) return;
    service->RegisterNotificationChannel({kTestChannel, "Default Channel", kDescription, NotificationImportance::High});
    Notification n;
    n.title = "Zoomtail";
    n.text = "A test notice: reminders reach this device.";
    n.smallIcon = kSmallIcon;
    n.largeIcon = kLargeIcon;
    n.fireTime = Now(engine()) + 20 * kTicksPerSecond;
    n.showTimestamp = true;
    const int id = service->SendNotification(n, kTestChannel);
    // Only the test notice is taken back and sent again; the reminders stay scheduled.
    if (service->CheckScheduledNotificationStatus(id) == NotificationStatus::Scheduled) {
        // Cancelled before the resend so that one copy stays pending; `n` is unchanged, so the due
        // time is the same.
        service->CancelNotification(id);
        service->SendNotification(n, kTestChannel);
    }
}

}  // namespace zt
