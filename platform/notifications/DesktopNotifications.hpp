#pragma once
// The desktop's notification service: channels and waiting notices kept in one JSON file of
// the data folder, fire times as local date-times ("2026-12-24T02:30:00"). A channel holds one
// waiting notice: sending again on it replaces the one before, so a start that repeats its
// sends after an interrupted one does not double them. The desktop has no service that wakes
// a closed game, so notices that fell due while it was closed are dropped at the next start
// instead of all showing at once; a notice falling due while it runs goes to the show function.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/notifications/NotificationService.hpp"

namespace zt {

class DesktopNotifications final : public NotificationService {
public:
    using LogFn = std::function<void(bool isError, const std::string& line)>;
    using ShowFn = std::function<void(const ScheduledNotification& due)>;

    // Reads the records of `path` (none when it does not exist) and drops what is due at `now`.
    DesktopNotifications(std::string path, int64_t now, LogFn log = {});

    void SetShow(ShowFn show) { show_ = std::move(show); }
    // Hands every notice due at `now` to the show function, earliest first, and forgets it.
    // Returns how many fell due.
    int Deliver(int64_t now);

    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    int SendNotification(const Notification& notice, const std::string& channelId) override;
    NotificationStatus CheckScheduledNotificationStatus(int id) const override;
    void CancelNotification(int id) override;
    void CancelAllNotifications() override;
    std::vector<ScheduledNotification> Scheduled() const override;

    const std::map<std::string, NotificationChannel>& Channels() const { return channels_; }
    const std::string& path() const { return path_; }
    int DroppedAtStart() const { return droppedAtStart_; }
    bool Failed() const { return failed_; }  // the last write did not reach the disk

private:
    void Load();
    void Save();
    void Log(bool isError, const std::string& line) const;
    void RecomputeEarliest();

    std::string path_;
    LogFn log_;
    ShowFn show_;
    std::map<std::string, NotificationChannel> channels_;
    std::vector<ScheduledNotification> notices_;  // in send order
    std::set<int> delivered_;                     // this session's
    int nextId_ = 1;
    int64_t earliest_ = INT64_MAX;
    int droppedAtStart_ = 0;
    bool failed_ = false;
};

}  // namespace zt
