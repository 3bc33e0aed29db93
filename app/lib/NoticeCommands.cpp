/*
 * Answers the driver's "notices" command by listing what the running game's notification service
 * has scheduled, one line per entry.
 */
#include "app/lib/NoticeCommands.hpp"

#include <string>
#include <vector>

#include "platform/device/WallClock.hpp"
#include "platform/notifications/DesktopNotifications.hpp"

namespace zt {
namespace {

std::string NoticesCommand(HeadlessDriver& d, const std::vector<std::string>& a) {
    if (a.size() != 1) return "error: usage: notices";
    if (!d.game()) return "error: no game";
    std::string out;
    for (const ScheduledNotification& n : d.game()->notifications().Scheduled()) {
        out += HeadlessDriver::Quote(n.channelId) + " " + FormatLocalDateTime(n.notice.fireTime) + " " +
               HeadlessDriver::Quote(n.notice.text) + "\n";
    }
    // The closing word is sent even when nothing is scheduled, so an empty list reads as just
    // "end".
    return out + "end";
}

}  // namespace

void AddNoticeCommands(HeadlessDriver& driver) { driver.AddBlockCommand("notices", NoticesCommand); }

}  // namespace zt
