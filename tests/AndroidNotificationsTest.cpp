// The six reminders of the first launch, on the data folder's notification records.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/GameContent.hpp"
#include "platform/device/WallClock.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/localization/Localization.hpp"
#include "platform/notifications/DesktopNotifications.hpp"
#include "platform/prefs/MemoryPrefStore.hpp"
#include "retention/AndroidNotifications.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt::test {
namespace {

struct Expected {
    std::string channel;
    std::string name;
    std::string term;
};

// One launch of the game: a fresh engine on the shared save, records and language state.
class AndroidNotificationsTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order of declaration, so the folder goes last, after the
    // services that were given paths inside it.
    TempFolder folder{"zt-notices"};
    MemoryPrefStore store;  // the save outlives every launch
    std::unique_ptr<SteppedClock> clock;
    std::unique_ptr<Localization> loc;
    std::unique_ptr<DesktopNotifications> notices;
    // Holds raw pointers to the store, clock, localization and notices above, so it is declared
    // after them and is destroyed first.
    std::unique_ptr<Engine> engine;
    // Borrowed from the engine's scene and valid only until the engine is reset, which is why
    // Launch clears it first.
    AndroidNotifications* control = nullptr;

    std::string RecordsPath() const { return folder.Path() + "/notices.json"; }

    // Plays one start of the program: the store and the folder carry over from the previous call,
    // the other members are built anew. `now` must parse, as the result is dereferenced unchecked.
    // A null language makes no selection. ASSERT_TRUE needs a void function, and if it fails
    // Launch returns early with no engine.
    void Launch(const char* now, const char* language = nullptr) {
        control = nullptr;
        // The old engine must go before the clock, localization and notices are replaced, since it
        // still points at them.
        engine.reset();
        clock = std::make_unique<SteppedClock>(*ParseLocalDateTime(now));
        loc = std::make_unique<Localization>(DefaultContentDir() + "/terms.csv", folder.Path() + "/language.txt",
                                             [](const std::string&) {});
        if (language) {
            ASSERT_TRUE(loc->SetLanguage(language));
        }
        // Opened on the same records file at the new clock's time, so reminders from an earlier
        // launch can be found again and those already due can drop out.
        notices = std::make_unique<DesktopNotifications>(RecordsPath(), clock->LocalTicks(),
                                                         [](bool, const std::string&) {});
        engine = std::make_unique<Engine>(3);
        engine->Provide<PrefStore>(&store);
        engine->Provide<WallClock>(clock.get());
        engine->Provide<Localization>(loc.get());
        engine->Provide<NotificationService>(notices.get());
        engine->Build([&] { control = engine->CreateRoot("Managers")->AddComponent<AndroidNotifications>(); });
        engine->Step(1 / 60.0f);  // the scene's start
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& n : notices->Scheduled()) out.push_back(n.notice.text);
        return out;
    }
};

TEST_F(AndroidNotificationsTest, FirstLaunchSchedulesTheSixRemindersOnTheLocalCalendar) {
    struct Case {
        const char* launch;
        std::vector<std::string> fireTimes;  // notices 1 to 6
    };
    // Notice 1 comes three hours after the launch; the other five have fixed hours on later days:
    // 12:00 and 18:00 one day on, 12:00 two days on, 20:00 three days on and 12:00 four days on. A
    // launch at 23:30 on December 30th thus gives 02:30 on the 31st and ends at noon on January
    // 3rd.
    const Case cases[] = {
        // Late in the evening of a year's second-last day: notice 1 falls on the next day, the
        // days run on into the new year.
        {"2026-12-30T23:30:00",
         {"2026-12-31T02:30:00", "2026-12-31T12:00:00", "2026-12-31T18:00:00", "2027-01-01T12:00:00",
          "2027-01-02T20:00:00", "2027-01-03T12:00:00"}},
        {"2026-03-10T13:00:00",
         {"2026-03-10T16:00:00", "2026-03-11T12:00:00", "2026-03-11T18:00:00", "2026-03-12T12:00:00",
          "2026-03-13T20:00:00", "2026-03-14T12:00:00"}},
        // Through the end of a leap February.
        {"2028-02-27T08:15:00",
         {"2028-02-27T11:15:00", "2028-02-28T12:00:00", "2028-02-28T18:00:00", "2028-02-29T12:00:00",
          "2028-03-01T20:00:00", "2028-03-02T12:00:00"}},
    };
    // Rows stand in order of fire time, matching fireTimes above and the order expected from
    // Scheduled(). Channels 2 and 2.5 share one term.
    const std::vector<Expected> table = {
        {"Noti General 1", "Notice 1", "Notify 1"},     {"Noti General 2", "Notice 2", "Notify 2.1"},
        {"Noti General 2.5", "Notice 2.5", "Notify 2.1"}, {"Noti General 3", "Notice 3", "Notify 3.1"},
        {"Noti General 4", "Notice 4", "Notify 4.1"},   {"Noti General 5", "Notice 5", "Notify 5.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.launch);
        // Makes the case a first launch again. The engine goes before the notices it points to,
        // and the records file is removed once both are gone, so nothing from the previous case
        // counts towards the six.
        store.SetInt("FirstNoticeSend", 0);
        engine.reset();
        notices.reset();
        std::filesystem::remove(RecordsPath());
        Launch(c.launch);
        EXPECT_EQ(store.GetInt("FirstNoticeSend", 0), 1);
        const auto scheduled = notices->Scheduled();
        ASSERT_EQ(scheduled.size(), table.size());
        for (size_t i = 0; i < table.size(); ++i) {
            const ScheduledNotification& n = scheduled[i];
            EXPECT_EQ(n.channelId, table[i].channel);
            EXPECT_EQ(FormatLocalDateTime(n.notice.fireTime), c.fireTimes[i]) << table[i].channel;
            EXPECT_EQ(n.notice.title, "Zoomtail - Purrloop ");
            EXPECT_EQ(n.notice.text, loc->GetTerm(table[i].term));
            // Two empty strings would pass the comparison above, so the text is also required to
            // exist.
            EXPECT_FALSE(n.notice.text.empty()) << table[i].term;
            EXPECT_EQ(n.notice.smallIcon, "icon_2");
            EXPECT_EQ(n.notice.largeIcon, "icon_1");
            EXPECT_TRUE(n.notice.showTimestamp);
            const auto ch = notices->Channels().find(table[i].channel);
            ASSERT_NE(ch, notices->Channels().end());
            EXPECT_EQ(ch->second.name, table[i].name);
            EXPECT_EQ(ch->second.description, "Generic Notifications");
            EXPECT_EQ(ch->second.importance, NotificationImportance::High);
        }
        // Notices 2 and 3 say the same.
        EXPECT_EQ(scheduled[1].notice.text, scheduled[2].notice.text);
    }
}

// The second launch finds the flag stored by the first and must neither add notices nor rewrite
// the texts of those still waiting.
TEST_F(AndroidNotificationsTest, LaterLaunchesScheduleNothingAndTextsKeepTheFirstLanguage) {
    Launch("2026-12-30T23:30:00", "vi");
    const std::vector<std::string> vietnamese = Texts();
    ASSERT_EQ(vietnamese.size(), 6u);
    EXPECT_EQ(vietnamese[0], loc->GetTerm("Notify 1"));

    // The player switches to English and comes back the next morning.
    Launch("2026-12-31T09:00:00", "en");
    // Without this difference the last check could not tell kept texts from newly translated ones.
    EXPECT_NE(loc->GetTerm("Notify 1"), vietnamese[0]);  // the English text differs
    const auto scheduled = notices->Scheduled();
    ASSERT_EQ(scheduled.size(), 5u);  // notice 1 fell due while the game was closed
    EXPECT_EQ(FormatLocalDateTime(scheduled[0].notice.fireTime), "2026-12-31T12:00:00");
    EXPECT_EQ(Texts(), std::vector<std::string>(vietnamese.begin() + 1, vietnamese.end()));
}

TEST_F(AndroidNotificationsTest, AStartInterruptedBeforeTheFlagSendsAgainWithoutDoubling) {
    Launch("2026-12-30T23:30:00");
    // The flag never reached the disk: the next start sends all six again.
    store.SetInt("FirstNoticeSend", 0);
    Launch("2026-12-30T23:31:00");
    const auto scheduled = notices->Scheduled();
    ASSERT_EQ(scheduled.size(), 6u);
    // 23:31 plus three hours: the second sending's time has taken the place of 02:30, and the
    // count stays six instead of twelve.
    EXPECT_EQ(FormatLocalDateTime(scheduled[0].notice.fireTime), "2026-12-31T02:31:00");
    EXPECT_EQ(store.GetInt("FirstNoticeSend", 0), 1);
    // And what the records file holds is what the next launch finds.
    DesktopNotifications reread(RecordsPath(), clock->LocalTicks(), [](bool, const std::string&) {});
    EXPECT_EQ(reread.Scheduled().size(), 6u);
}

TEST_F(AndroidNotificationsTest, TheTestNoticeReplacesOnlyItselfAndKeepsTheReminders) {
    Launch("2026-12-30T23:30:00");
    control->StartNotice();
    const auto scheduled = notices->Scheduled();
    // Six reminders plus the test notice. It is due 20 seconds after the launch, long before the
    // 02:30 reminder, so it is expected at index 0.
    ASSERT_EQ(scheduled.size(), 7u);
    EXPECT_EQ(scheduled[0].channelId, "example_channel_id");
    EXPECT_EQ(scheduled[0].notice.title, "Zoomtail");
    EXPECT_EQ(FormatLocalDateTime(scheduled[0].notice.fireTime), "2026-12-30T23:30:20");
    for (size_t i = 1; i < scheduled.size(); ++i) EXPECT_NE(scheduled[i].channelId, "example_channel_id");
    const auto ch = notices->Channels().find("example_channel_id");
    ASSERT_NE(ch, notices->Channels().end());
    EXPECT_EQ(ch->second.name, "Default Channel");
    EXPECT_EQ(store.GetInt("FirstNoticeSend", 0), 1);
}

}  // namespace
}  // namespace zt::test
