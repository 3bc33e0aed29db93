/*
 * Keeps scheduled notices in memory and rewrites the whole JSON file whenever channels or notices
 * change. Construction loads the file, drops what is already due and writes back only if something
 * was dropped. After that, sending adds a notice, cancelling removes one, and a Deliver call moves
 * due ones to the show function. These paths share notices_ and its cached minimum earliest_,
 * which has to be recomputed after a change to the list because Deliver trusts it. Delivered ids
 * live in memory only, so a restart forgets them.
 */
#include "platform/notifications/DesktopNotifications.hpp"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/device/WallClock.hpp"

namespace zt {
namespace {
// Load accepts this number only; a file without the field reads as 0 and is refused.
constexpr int kFormat = 1;

// Records keep whole seconds, so what a restart reads equals what was sent.
int64_t WholeSeconds(int64_t ticks) { return ticks - ticks % kTicksPerSecond; }

// The enumerator's value goes into the file, so renumbering the enum would change what existing
// records mean.
int ImportanceNumber(NotificationImportance i) { return static_cast<int>(i); }
}  // namespace

// Load has to run first, and the minimum is taken last, once the overdue notices are gone. A
// notice due exactly at `now` counts as overdue, matching the comparison in Deliver.
DesktopNotifications::DesktopNotifications(std::string path, int64_t now, LogFn log)
    : path_(std::move(path)), log_(std::move(log)) {
    Load();
    const auto overdue = [now](const ScheduledNotification& n) { return n.notice.fireTime <= now; };
    // Counted before the erase, because remove_if leaves unspecified values behind the kept
    // notices.
    droppedAtStart_ = static_cast<int>(std::count_if(notices_.begin(), notices_.end(), overdue));
    if (droppedAtStart_ > 0) {
        notices_.erase(std::remove_if(notices_.begin(), notices_.end(), overdue), notices_.end());
        Log(false, "notifications: dropped " + std::to_string(droppedAtStart_) +
                       " notice(s) that fell due while the game was closed");
        Save();
    }
    RecomputeEarliest();
}

void DesktopNotifications::Log(bool isError, const std::string& line) const {
    if (log_) {
        log_(isError, line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

// Fills the channels, notices and next id from the file. A missing file leaves the empty defaults
// without a log line. The problems passed to `bad` discard everything read so far, so a half-read
// file is not used.
void DesktopNotifications::Load() {
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return;
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The false argument turns parse exceptions off: broken text gives a discarded value, tested
    // below.
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    const auto bad = [this](const std::string& why) {
        channels_.clear();
        notices_.clear();
        nextId_ = 1;
        Log(true, "notifications: " + path_ + " " + why + "; starting with no notices");
    };
    if (!in || doc.is_discarded() || !doc.is_object()) return bad("is not readable JSON");
    if (doc.value("format", 0) != kFormat) return bad("has an unknown format");
    try {
        for (const auto& c : doc.at("channels")) {
            NotificationChannel ch;
            ch.id = c.at("id").get<std::string>();
            ch.name = c.at("name").get<std::string>();
            ch.description = c.at("description").get<std::string>();
            const int importance = c.at("importance").get<int>();
            // Checked before the cast, so that an out-of-range number does not become an enum
            // value without a name.
            if (importance < 0 || importance > 4) return bad("has an importance outside 0..4");
            ch.importance = static_cast<NotificationImportance>(importance);
            channels_[ch.id] = ch;
        }
        for (const auto& n : doc.at("notices")) {
            ScheduledNotification s;
            s.id = n.at("id").get<int>();
            s.channelId = n.at("channel").get<std::string>();
            s.notice.title = n.at("title").get<std::string>();
            s.notice.text = n.at("text").get<std::string>();
            s.notice.smallIcon = n.at("smallIcon").get<std::string>();
            s.notice.largeIcon = n.at("largeIcon").get<std::string>();
            s.notice.showTimestamp = n.at("showTimestamp").get<bool>();
            const std::optional<int64_t> fire = ParseLocalDateTime(n.at("fireTime").get<std::string>());
            if (!fire) return bad("has a fire time that is not a local date-time");
            s.notice.fireTime = *fire;
            if (s.id <= 0) return bad("has a notice id that is not positive");
            notices_.push_back(std::move(s));
        }
        // Ids start at 1 because 0 is what SendNotification returns for a refused notice.
        nextId_ = std::max(1, doc.at("nextId").get<int>());
    } catch (const nlohmann::json::exception& e) {
        return bad(std::string("is missing a field (") + e.what() + ")");
    }
    // Moves the next id past the loaded ones, in case the stored number lags behind. With notices
    // 4 and 9 and a stored 5, the next id becomes 10. The INT_MAX test keeps the addition from
    // overflowing.
    for (const auto& n : notices_) nextId_ = std::max(nextId_, n.id < INT_MAX ? n.id + 1 : n.id);
}

// Writes the complete state, not a change to it. On failure the memory state stays as it is and
// failed_ is set; a later successful save clears it.
void DesktopNotifications::Save() {
    nlohmann::json doc;
    doc["format"] = kFormat;
    doc["nextId"] = nextId_;
    // Created even when there is nothing to list: Load uses at(), which throws on an absent key,
    // and the whole file would be rejected.
    doc["channels"] = nlohmann::json::array();
    for (const auto& [id, c] : channels_) {
        doc["channels"].push_back({{"id", c.id},
                                   {"name", c.name},
                                   {"description", c.description},
                                   {"importance", ImportanceNumber(c.importance)}});
    }
    doc["notices"] = nlohmann::json::array();
    for (const auto& n : notices_) {
        doc["notices"].push_back({{"id", n.id},
                                  {"channel", n.channelId},
                                  {"title", n.notice.title},
                                  {"text", n.notice.text},
                                  {"smallIcon", n.notice.smallIcon},
                                  {"largeIcon", n.notice.largeIcon},
                                  {"fireTime", FormatLocalDateTime(n.notice.fireTime)},
                                  {"showTimestamp", n.notice.showTimestamp}});
    }
    // A new file renamed over the old one: a stop half-way leaves the previous records whole.
    const std::string temp = path_ + ".tmp";
    {
        // The inner block closes the stream before the rename. The flush comes before the check so
        // that buffered write errors show up in failed_.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << doc.dump(2) << '\n';
        out.flush();
        failed_ = !out;
    }
    std::error_code ec;
    if (!failed_) std::filesystem::rename(temp, path_, ec);
    if (failed_ || ec) {
        failed_ = true;
        std::filesystem::remove(temp, ec);
        Log(true, "notifications: the records could not be written to " + path_);
    }
}

// With no notices the result is INT64_MAX, which lets Deliver return at once.
void DesktopNotifications::RecomputeEarliest() {
    earliest_ = INT64_MAX;
    for (const auto& n : notices_) earliest_ = std::min(earliest_, n.notice.fireTime);
}

// Registering an identical channel again costs no disk write. A changed one replaces the old
// record, and notices waiting on it stay.
void DesktopNotifications::RegisterNotificationChannel(const NotificationChannel& channel) {
    auto it = channels_.find(channel.id);
    if (it != channels_.end() && it->second.name == channel.name && it->second.description == channel.description &&
        it->second.importance == channel.importance)
        return;
    channels_[channel.id] = channel;
    Save();
}

// An unregistered channel is refused before anything is removed. A replacement gets a new id, so
// the replaced id no longer reports Scheduled. A fire time already past is accepted and goes out
// at the next Deliver. The id is returned even when the save fails, since the notice still waits
// in memory.
int DesktopNotifications::SendNotification(const Notification& notice, const std::string& channelId) {
    if (!channels_.count(channelId)) {
        Log(true, "notifications: no channel \"" + channelId + "\" is registered; the notice is not sent");
        return 0;
    }
    notices_.erase(std::remove_if(notices_.begin(), notices_.end(),
                                  [&channelId](const ScheduledNotification& n) { return n.channelId == channelId; }),
                   notices_.end());
    ScheduledNotification s;
    s.id = nextId_;
    // Wraps to 1 after INT_MAX, which avoids overflow and keeps ids positive.
    nextId_ = nextId_ < INT_MAX ? nextId_ + 1 : 1;
    s.channelId = channelId;
    s.notice = notice;
    s.notice.fireTime = WholeSeconds(notice.fireTime);
    notices_.push_back(s);
    RecomputeEarliest();
    Save();
    return s.id;
}

// Waiting notices are checked first, so an id that is in both places reports Scheduled. Cancelled
// notices, and those dropped at start, report Unknown.
NotificationStatus DesktopNotifications::CheckScheduledNotificationStatus(int id) const {
    for (const auto& n : notices_)
        if (n.id == id) return NotificationStatus::Scheduled;
    return delivered_.count(id) ? NotificationStatus::Delivered : NotificationStatus::Unknown;
}

void DesktopNotifications::CancelNotification(int id) {
    const auto before = notices_.size();
    notices_.erase(std::remove_if(notices_.begin(), notices_.end(),
                                  [id](const ScheduledNotification& n) { return n.id == id; }),
                   notices_.end());
    // An unknown id changed nothing, so the file is not rewritten.
    if (notices_.size() == before) return;
    RecomputeEarliest();
    Save();
}

void DesktopNotifications::CancelAllNotifications() {
    if (notices_.empty()) return;
    notices_.clear();
    RecomputeEarliest();
    Save();
}

// Sorts a copy, leaving notices_ in send order. The stable sort keeps that order among notices
// with equal fire times.
std::vector<ScheduledNotification> DesktopNotifications::Scheduled() const {
    std::vector<ScheduledNotification> out = notices_;
    std::stable_sort(out.begin(), out.end(), [](const ScheduledNotification& a, const ScheduledNotification& b) {
        return a.notice.fireTime < b.notice.fireTime;
    });
    return out;
}

// With fire times 10, 20 and 30 and `now` 20, the notices for 10 and 20 are shown in that order, 2
// is returned and earliest_ becomes 30. Before earliest_ the call costs one comparison.
int DesktopNotifications::Deliver(int64_t now) {
    if (now < earliest_) return 0;
    std::vector<ScheduledNotification> due;
    for (const auto& n : Scheduled())
        if (n.notice.fireTime <= now) due.push_back(n);
    notices_.erase(std::remove_if(notices_.begin(), notices_.end(),
                                  [now](const ScheduledNotification& n) { return n.notice.fireTime <= now; }),
                   notices_.end());
    RecomputeEarliest();
    // Forgotten on disk before it shows: a crash while showing cannot bring it back next start.
    Save();
    // The loop runs over a copy, so a show function that sends or cancels does not disturb it;
    // cancelling a later notice of the same batch does not stop it from showing. The id is marked
    // first, so a status query from the show function already sees Delivered. Without a show
    // function the notice still counts as delivered.
    for (const auto& n : due) {
        delivered_.insert(n.id);
        if (show_) show_(n);
    }
    return static_cast<int>(due.size());
}

}  // namespace zt
