// The seven-day gift as a player meets it: one slot per local calendar date, the window and
// the hub's dot agreeing, the bar's entry gone after the seventh, and both reward tables.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/AdsControl.hpp"
#include "core/CanvasComponentList.hpp"
#include "core/GameMaster.hpp"
#include "platform/analytics/FakeAnalytics.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "retention/SevenDaysRewardControl.hpp"
#include "tests/support/DriverFixture.hpp"
#include "tests/support/HeadlessGame.hpp"

namespace zt::test {
namespace {

class SevenDaysInTheGame : public DriverFixture {
protected:
    // A player past the seven-day entry's unlock level, starting at `now`.
    void Start(const char* now, int claimed = 0) {
        ConsentOnRecord(dir);
        StartGame(3, now);
        ASSERT_EQ(Do("set int Level 9"), "ok");
        ASSERT_EQ(Do("set int ReceivedDayWeekly " + std::to_string(claimed)), "ok");
        ASSERT_EQ(Do("restart"), "ok");
        ASSERT_EQ(Do("advance 0.5"), "ok");
        Do("events");  // the start's own events are not this test's
        ASSERT_EQ(Do("press Canvas/RightBar/Entry0"), "ok");
        ASSERT_EQ(Do("advance 0.1"), "ok");
    }
    std::string Slot(int day) { return "Canvas/DailyWindow/Panel/Day" + std::to_string(day); }
    bool Claim(int day) { return Do("press " + Slot(day)) == "ok"; }
    bool Mark(int day) { return Do("active " + Slot(day) + "/Claimed") == "true"; }
    std::string Dot() { return Do("active Canvas/RightBar/Entry0/Notice"); }
    // The claim events since the last call, in order.
    std::string Claims() {
        std::string out;
        const std::string all = Do("events");
        for (size_t at = 0; (at = all.find("Claim_Weekly_", at)) != std::string::npos; ++at)
            out += all.substr(at, all.find('\n', at) - at) + " ";
        return out;
    }
    void At(const std::string& when) {
        ASSERT_EQ(Do("clock " + when), "ok");
        ASSERT_EQ(Do("advance 1.1"), "ok");  // the dot refreshes each second, the window each frame
    }
};

TEST_F(SevenDaysInTheGame, OneSlotPerLocalDateAndAClockSetBackReopensNothing) {
    Start("2026-12-22T23:59:00");
    EXPECT_EQ(Dot(), "true");
    EXPECT_FALSE(Claim(2)) << "only the next slot in order";
    ASSERT_TRUE(Claim(1));
    EXPECT_TRUE(Mark(1));
    EXPECT_EQ(Do("get int PoloUnlocked"), "1") << "day 1 gives the second cat's shirt at position 1";
    EXPECT_EQ(Do("advance 1.1"), "ok");
    EXPECT_EQ(Dot(), "false");
    EXPECT_FALSE(Claim(2)) << "the same date";

    // The window stays open across midnight and opens the next slot by itself.
    At("2026-12-23T00:01:00");
    EXPECT_EQ(Dot(), "true");
    ASSERT_TRUE(Claim(2));
    EXPECT_EQ(Do("get int Diamond"), "200");
    EXPECT_FALSE(Claim(3));

    // The same day number one month later is a later date.
    At("2027-01-23T08:00:00");
    ASSERT_TRUE(Claim(3));
    EXPECT_EQ(Do("get int Diamond"), "500");

    // Back a day: earlier than the last claim's date, so nothing opens and the dot stays off.
    EXPECT_EQ(Claims(), "Claim_Weekly_0 Claim_Weekly_1 Claim_Weekly_2 ");
    At("2027-01-22T12:00:00");
    EXPECT_EQ(Dot(), "false");
    EXPECT_FALSE(Claim(4));
    EXPECT_EQ(Do("restart"), "ok");
    EXPECT_EQ(Do("advance 1.1"), "ok");
    EXPECT_EQ(Dot(), "false") << "nor after a restart";
    EXPECT_EQ(Do("press Canvas/RightBar/Entry0"), "ok");
    EXPECT_EQ(Do("advance 0.1"), "ok");
    EXPECT_FALSE(Claim(4));

    // Several days later: simply the next slot.
    At("2027-02-02T09:00:00");
    EXPECT_TRUE(Claim(4));
    EXPECT_EQ(Do("get int ReceivedDayWeekly"), "4");
    EXPECT_EQ(Claims(), "Claim_Weekly_3 ");
}

TEST_F(SevenDaysInTheGame, TheSeventhClaimMarksEverySlotAndTheEntryGoesAtOnce) {
    Start("2026-12-22T10:00:00", 6);
    EXPECT_EQ(Do("active Canvas/RightBar/Entry0"), "true");
    ASSERT_TRUE(Claim(7));
    EXPECT_EQ(Do("get int Diamond"), "1000");
    for (int day = 1; day <= 7; ++day) EXPECT_TRUE(Mark(day)) << day;
    EXPECT_EQ(Do("active Canvas/RightBar/Entry0"), "false") << "the bar is refreshed by the claim itself";

    At("2026-12-23T10:00:00");
    for (int day = 1; day <= 7; ++day) EXPECT_FALSE(Claim(day)) << day;
    EXPECT_EQ(Do("restart"), "ok");
    EXPECT_EQ(Do("advance 1.1"), "ok");
    EXPECT_EQ(Do("active Canvas/RightBar/Entry0"), "false");
    EXPECT_EQ(Do("active Canvas/RightBar/Entry0/Notice"), "false");
}

TEST_F(SevenDaysInTheGame, TheRemoteDailyTypeOpensTheAlternativeWindowAndCloseHidesIt) {
    ConsentOnRecord(dir);
    StartGame(3, "2026-12-22T10:00:00");
    ASSERT_EQ(Do("set int Level 9"), "ok");
    ASSERT_EQ(Do("set int DailyType 1"), "ok");  // the last launch's remote value
    ASSERT_EQ(Do("restart"), "ok");
    ASSERT_EQ(Do("advance 0.5"), "ok");
    ASSERT_EQ(Do("press Canvas/RightBar/Entry0"), "ok");
    EXPECT_EQ(Do("active Canvas/DailyWindowAlt"), "true");
    EXPECT_EQ(Do("active Canvas/DailyWindow"), "false");
    ASSERT_EQ(Do("press Canvas/DailyWindowAlt/Panel/Day1"), "ok");
    EXPECT_EQ(Do("get int Diamond"), "200");
    EXPECT_EQ(Do("get int PoloUnlocked"), "absent") << "the alternative table gives no outfit";
    ASSERT_EQ(Do("press Canvas/DailyWindowAlt/Panel/Close"), "ok");
    EXPECT_EQ(Do("active Canvas/DailyWindowAlt"), "false");
}

// Each slot of both tables paid directly, as the claim pays it.
TEST(SevenDaysRewardTables, EverySlotPaysItsRowAndFiresItsEvent) {
    TempFolder dir("zt-weekly");
    ConsentOnRecord(dir.Path());
    auto game = StartHeadlessGame(dir.Path());
    ASSERT_TRUE(game);
    game->Step();
    Engine& e = game->engine();
    auto* hub = CanvasComponentList::myInstance(e);
    ASSERT_TRUE(hub && hub->dailyWindow.size() == 2);
    auto* standard = hub->dailyWindow[0]->GetComponent<SevenDaysRewardControl>();
    auto* alter = hub->dailyWindow[1]->GetComponent<SevenDaysRewardControl>();
    ASSERT_TRUE(standard && alter);
    EXPECT_FALSE(standard->isAlter);
    EXPECT_TRUE(alter->isAlter);
    AdsControl* ads = AdsControl::myInstance(e);
    ASSERT_NE(ads, nullptr);
    FakeAnalytics* analytics = game->fakeAnalytics();
    ASSERT_NE(analytics, nullptr);
    analytics->TakeEvents();
    PrefStore& p = game->prefs();

    struct Row {
        int diamonds;
        bool outfit;  // the hood, mask and shirt of both cats
        float x4, x3, autorun;
    };
    const Row standardRows[] = {{0, true, 0, 0, 0},    {200, false, 0, 0, 0}, {300, false, 0, 0, 0},
                                {0, true, 0, 0, 0},    {500, false, 0, 0, 0}, {0, false, 900, 0, 900},
                                {1000, false, 0, 0, 0}, {0, false, 0, 0, 0}};
    const Row alterRows[] = {{200, false, 0, 0, 0}, {300, false, 0, 0, 0},  {500, false, 0, 0, 0},
                             {0, false, 0, 900, 900}, {1000, false, 0, 0, 0}, {0, false, 900, 0, 900},
                             {2000, false, 0, 0, 0}, {0, false, 0, 0, 0}};
    // Positions 3 and 5 of the first cat, 1 and 6 of the second; one item of each slot checked.
    const char* outfitDay1[] = {"Flower crown", "Knowledge glass", "Sailor top", "Blue hood", "Bandit mask", "Polo"};
    const char* outfitDay4[] = {"Party hat", "Star glasses", "Wizard", "Top hat", "Crystal visor", "Royal robe"};

    for (const bool isAlter : {false, true}) {
        SevenDaysRewardControl* c = isAlter ? alter : standard;
        const Row* rows = isAlter ? alterRows : standardRows;
        for (int day = 0; day < 8; ++day) {
            const Row& r = rows[day];
            for (const char* k : {"X4AllTime", "X3AllTime", "AutorunAdsTime"}) p.SetFloat(k, 0);
            p.SetInt("Diamond", 0);
            for (const auto* list : {&outfitDay1, &outfitDay4})
                for (const char* item : *list) p.SetInt(std::string(item) + "Unlocked", 0);
            if (isAlter)
                c->GetRewardOfDaysAlternative(day);
            else
                c->GetRewardOfDays(day);
            const std::string where = (isAlter ? "alternative day " : "standard day ") + std::to_string(day);
            EXPECT_EQ(p.GetInt("Diamond", 0), r.diamonds) << where;
            EXPECT_FLOAT_EQ(p.GetFloat("X4AllTime", 0), r.x4) << where;
            EXPECT_FLOAT_EQ(p.GetFloat("X3AllTime", 0), r.x3) << where;
            EXPECT_FLOAT_EQ(p.GetFloat("AutorunAdsTime", 0), r.autorun) << where;
            for (const char* item : outfitDay1)
                EXPECT_EQ(p.GetInt(std::string(item) + "Unlocked", 0), r.outfit && day == 0 ? 1 : 0) << where << ": " << item;
            for (const char* item : outfitDay4)
                EXPECT_EQ(p.GetInt(std::string(item) + "Unlocked", 0), r.outfit && day == 3 ? 1 : 0) << where << ": " << item;
            // Out of the table (day 7) nothing is paid, but the event still goes.
            std::vector<std::string> events;
            for (const std::string& ev : analytics->TakeEvents())
                if (ev.rfind("Claim_Weekly_", 0) == 0) events.push_back(ev);
            EXPECT_EQ(events, std::vector<std::string>{"Claim_Weekly_" + std::to_string(day)}) << where;
        }
    }
    game->Quit();
}

}  // namespace
}  // namespace zt::test
