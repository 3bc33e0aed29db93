// The desktop's notification records: one waiting notice a channel, kept in a file of the
// data folder, due ones handed over once, overdue ones dropped at start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/device/WallClock.hpp"
#include "platform/notifications/DesktopNotifications.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt::test {
namespace {

// The text must be a time ParseLocalDateTime accepts, such as 2026-12-30T10:00:00, because the
// result is dereferenced without a check.
int64_t At(const char* text) { return *ParseLocalDateTime(text); }

// Each test gets its own folder, and opening a second service on the same path stands in for a
// restart. The order of the members matters: path is built from folder, so folder must be declared
// first.
class DesktopNotificationsTest : public ::testing::Test {
protected:
    TempFolder folder{"zt-notify-records"};
    std::string path = folder.Path() + "/notices.json";
    std::vector<std::string> errors;

    // The time passed in is the service's start time, which decides what counts as overdue. The
    // log callback keeps error lines only and captures the fixture, so the service must not
    // outlive it.
    std::unique_ptr<DesktopNotifications> Open(const char* now) {
        return std::make_unique<DesktopNotifications>(path, At(now), [this](bool isError, const std::string& line) {
            if (isError) errors.push_back(line);
        });
    }
    // Everything but the text and the time is fixed, so a test can check after a reload that the
    // icon and the timestamp flag came back from the file.
    static Notification Notice(const std::string& text, const char* fire) {
        Notification n;
        n.title = "T";
        n.text = text;
        n.smallIcon = "icon_2";
        n.largeIcon = "icon_1";
        n.fireTime = At(fire);
        n.showTimestamp = true;
        return n;
    }
    // Channels must be registered before anything is sent on them, since a notice for an unknown
    // channel is refused. Channel "b" gets the name "name b", which the restart test looks for.
    static void Channels(DesktopNotifications& s, std::initializer_list<const char*> ids) {
        for (const char* id : ids) s.RegisterNotificationChannel({id, std::string("name ") + id, "d", NotificationImportance::High});
    }
    std::string FileText() const {
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(DesktopNotificationsTest, RecordsSurviveARestartAsLocalTimesAndAChannelHoldsOneNotice) {
    {
        // The inner block destroys this service before the next one opens the file, so what is
        // checked below can only have come from disk.
        auto s = Open("2026-12-30T23:30:00");
        Channels(*s, {"a", "b"});
        const int first = s->SendNotification(Notice("first", "2026-12-31T02:30:00"), "a");
        s->SendNotification(Notice("Quà \"7 ngày\"\nline two", "2027-01-03T12:00:00"), "b");
        // Sending again on "a" replaces the first notice there.
        const int again = s->SendNotification(Notice("again", "2026-12-31T03:00:00"), "a");
        EXPECT_GT(first, 0);
        EXPECT_NE(again, first);
        // The replaced notice is forgotten entirely: its old id answers Unknown, not some
        // cancelled state.
        EXPECT_EQ(s->CheckScheduledNotificationStatus(first), NotificationStatus::Unknown);
        EXPECT_EQ(s->CheckScheduledNotificationStatus(again), NotificationStatus::Scheduled);
    }
    // The quotes are part of the search, so the time must be stored as a local time string and not
    // as a number of seconds.
    EXPECT_NE(FileText().find("\"2026-12-31T03:00:00\""), std::string::npos) << FileText();
    // Midnight lies before both fire times, 03:00 the same day and noon on 3 January, so neither
    // notice is dropped as overdue.
    auto s = Open("2026-12-31T00:00:00");
    const auto waiting = s->Scheduled();
    ASSERT_EQ(waiting.size(), 2u);
    // The notice on "a" was sent last yet is listed first, so the list does not follow the order
    // of sending.
    EXPECT_EQ(waiting[0].channelId, "a");
    EXPECT_EQ(waiting[0].notice.text, "again");
    // Quotes, a line break and non-ASCII letters must all come through the file's escaping
    // unchanged.
    EXPECT_EQ(waiting[1].notice.text, "Quà \"7 ngày\"\nline two");
    EXPECT_EQ(FormatLocalDateTime(waiting[1].notice.fireTime), "2027-01-03T12:00:00");
    EXPECT_EQ(waiting[1].notice.largeIcon, "icon_1");
    EXPECT_TRUE(waiting[1].notice.showTimestamp);
    EXPECT_EQ(s->Channels().at("b").name, "name b");
    EXPECT_EQ(s->Channels().at("b").importance, NotificationImportance::High);
    // Ids go on after the restart: a new notice never takes an old one's id.
    Channels(*s, {"c"});
    const int next = s->SendNotification(Notice("c", "2027-01-05T00:00:00"), "c");
    for (const auto& w : waiting) EXPECT_NE(next, w.id);
    EXPECT_TRUE(errors.empty());
}

TEST_F(DesktopNotificationsTest, DueNoticesShowOnceInOrderAndOverdueOnesAreDroppedAtStart) {
    // Declared outside the block because both services' callbacks write to it; the count at the
    // end covers the two runs together.
    std::vector<std::string> shown;
    {
        auto s = Open("2026-12-30T10:00:00");
        s->SetShow([&shown](const ScheduledNotification& n) { shown.push_back(n.notice.text); });
        Channels(*s, {"a", "b", "c", "d"});
        // Sent before the notice that is due ten seconds earlier, so the order checked below must
        // come from the fire times.
        s->SendNotification(Notice("later", "2026-12-30T10:00:20"), "a");
        s->SendNotification(Notice("sooner", "2026-12-30T10:00:10"), "b");
        const int hour = s->SendNotification(Notice("in an hour", "2026-12-30T11:00:00"), "c");
        s->SendNotification(Notice("tomorrow", "2026-12-31T10:00:00"), "d");
        // One second before the first notice is due. The next call, at second 25, finds both the
        // one for second 10 and the one for second 20 due.
        EXPECT_EQ(s->Deliver(At("2026-12-30T10:00:09")), 0);
        EXPECT_EQ(s->Deliver(At("2026-12-30T10:00:25")), 2);
        EXPECT_EQ(shown, (std::vector<std::string>{"sooner", "later"}));
        EXPECT_EQ(s->Deliver(At("2026-12-30T10:00:30")), 0);  // each shows once
        EXPECT_EQ(s->Scheduled().size(), 2u);
        s->CancelNotification(hour);
        EXPECT_EQ(s->Scheduled().size(), 1u);
    }
    // Closed for two days: the one due meanwhile is dropped, not shown in a burst.
    auto s = Open("2027-01-01T10:00:00");
    s->SetShow([&shown](const ScheduledNotification& n) { shown.push_back(n.notice.text); });
    // Only "tomorrow" can be counted, a day overdue by now. Two notices were delivered and one
    // cancelled, so a higher number would mean those were still in the file.
    EXPECT_EQ(s->DroppedAtStart(), 1);
    EXPECT_TRUE(s->Scheduled().empty());
    EXPECT_EQ(s->Deliver(At("2027-01-01T10:00:01")), 0);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(FileText().find("tomorrow"), std::string::npos);  // gone from the file too
}

TEST_F(DesktopNotificationsTest, RefusesUnknownChannelsAndStartsEmptyOnADamagedFile) {
    auto s = Open("2026-12-30T10:00:00");
    // Real ids are above zero, so 0 tells the caller that nothing was scheduled.
    EXPECT_EQ(s->SendNotification(Notice("x", "2026-12-31T10:00:00"), "nowhere"), 0);
    EXPECT_TRUE(s->Scheduled().empty());
    EXPECT_EQ(errors.size(), 1u);
    // The first service goes before its file is overwritten, so it cannot touch the damaged
    // contents.
    s.reset();
    // Three kinds of damage: text that does not parse, a notice that has an id but none of its
    // other fields, and an otherwise well-formed file with a format number other than 1.
    for (const char* damaged : {"{not json", R"({"format": 1, "channels": [], "notices": [{"id": 1}], "nextId": 2})",
                                R"({"format": 7, "channels": [], "notices": [], "nextId": 1})"}) {
        SCOPED_TRACE(damaged);
        errors.clear();
        std::ofstream(path) << damaged;
        auto d = Open("2026-12-30T10:00:00");
        EXPECT_TRUE(d->Scheduled().empty());
        // One line for each damaged file, naming its path; errors was cleared at the top of the
        // loop, so earlier rounds do not count.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(path), std::string::npos);
        // It goes on working and writes a good file.
        Channels(*d, {"a"});
        EXPECT_GT(d->SendNotification(Notice("ok", "2026-12-31T10:00:00"), "a"), 0);
        // The service d is still alive here, so the notice must reach the file when it is sent and
        // not only when the service closes.
        EXPECT_EQ(Open("2026-12-30T10:00:01")->Scheduled().size(), 1u);
    }
}

}  // namespace
}  // namespace zt::test
