// The authored challenge stages and rivals: faults in the tables named by file:line:column,
// the shipped stages rising kind by kind, and the first rival stage within a fresh cat's reach.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "challenges/RivalControl.hpp"
#include "challenges/RivalProfile.hpp"
#include "challenges/TimeRunningLevel.hpp"
#include "collection/RivalSkin.hpp"
#include "content/GameContent.hpp"
#include "core/GameEvents.hpp"
#include "platform/tables/TableReader.hpp"
#include "tests/support/RoomFixture.hpp"

namespace zt {
namespace {

const char* kHeader = "list,nameRace,time,meter,expReward,goldReward,avatar,rival\n";
const char* kGood =
    "timeLevels,T0,30,300,10,20,icons/clock,\n"
    "rivalLevels,R0,0,50,10,20,icons/trophy,Pip\n"
    "durableLevels,D0,20,100,10,20,icons/shoe,Pip\n"
    "hurdleLevels,H0,0,100,10,20,icons/upgrade,Pip\n"
    "rivalLevelAlter,A0,0,50,10,20,icons/trophy,Pip\n";

// Gives the error text, or an empty string when the table loads, so a test can compare the result
// directly. The stages reach the caller only on success.
std::string LoadStages(const std::string& rows, ChallengeStages* out = nullptr) {
    const TableReader table("stages.csv", std::string(kHeader) + rows);
    ChallengeStages stages;
    std::string error;
    if (!LoadChallengeStages(table, {"Pip"}, stages, &error)) return error;
    if (out) *out = std::move(stages);
    return "";
}

// The extra rival row stands after the alternative, away from the first rival row, and must still
// become entry 1 of its list.
TEST(ChallengeStagesTest, ReadsEachListInFileOrderWithItsKind) {
    ChallengeStages s;
    ASSERT_EQ(LoadStages(std::string(kGood) + "rivalLevels,R1,0,80,30,40,icons/trophy,Pip\n", &s), "");
    ASSERT_EQ(s.rivalLevels.size(), 2u);
    EXPECT_EQ(s.rivalLevels[1].nameRace, "R1");
    EXPECT_FLOAT_EQ(s.rivalLevels[1].meter, 80);
    EXPECT_EQ(s.rivalLevels[1].goldReward, 40);
    EXPECT_EQ(s.rivalLevels[1].rival.name, "Pip");
    EXPECT_EQ(s.timeLevels.at(0).runningType, RunningType::TimerRun);
    EXPECT_FLOAT_EQ(s.timeLevels.at(0).time, 30);
    EXPECT_EQ(s.durableLevels.at(0).runningType, RunningType::LongRun);
    EXPECT_EQ(s.hurdleLevels.at(0).runningType, RunningType::Hurdle);
    EXPECT_EQ(s.rivalLevelAlter.nameRace, "A0");
    EXPECT_EQ(s.rivalLevelAlter.runningType, RunningType::RivalRun);
}

TEST(ChallengeStagesTest, FaultsAreRefusedWithTheirPlace) {
    struct Case {
        std::string extraRow;  // line 8 of the table, after a blank line
        std::string where, why;
    };
    // Columns count characters from 1 and point at the start of the faulty cell. In
    // "rivalLevels,R1,0,-5" the list name and its comma take 12 characters, R1 starts at 13, the
    // time at 16 and the distance at 18, hence 8:18. An empty cell is placed where its text would
    // begin: a missing rival after the 29 characters of "hurdleLevels,H1,0,50,10,20,a," is at 30.
    const Case cases[] = {
        {"rivalLevels,R1,0,-5,10,20,a,Pip", "stages.csv:8:18", "may not be negative"},
        {"rivalLevels,R1,0,nan,10,20,a,Pip", "stages.csv:8:18", "not a finite number"},
        {"timeLevels,T1,inf,300,10,20,a,", "stages.csv:8:15", "not a finite number"},
        {"timeLevels,T1,-1,300,10,20,a,", "stages.csv:8:15", "may not be negative"},
        {"timeLevels,T1,0,300,10,20,a,", "stages.csv:8:15", "time above 0"},
        {"durableLevels,D1,0,300,10,20,a,Pip", "stages.csv:8:18", "time above 0"},
        {"hurdleLevels,H1,0,0,10,20,a,Pip", "stages.csv:8:19", "longer than 0"},
        {"timeLevels,T1,30,300,-10,20,a,", "stages.csv:8:22", "may not be negative"},
        {"timeLevels,T1,30,300,10,-20,a,", "stages.csv:8:25", "may not be negative"},
        {"timeLevels,T1,30,300,10,2.5,a,", "stages.csv:8:25", "not a whole number"},
        {"rivalLevels,R1,0,50,10,20,a,Nobody", "stages.csv:8:29", "no rival is called \"Nobody\""},
        {"hurdleLevels,H1,0,50,10,20,a,", "stages.csv:8:30", "needs a rival"},
        {"timeLevels,T1,30,300,10,20,a,Pip", "stages.csv:8:30", "timed run has no rival"},
        {"sprintLevels,S1,0,50,10,20,a,Pip", "stages.csv:8:1", "not a stage list"},
        {"rivalLevelAlter,A1,0,50,10,20,a,Pip", "stages.csv:8:1", "a second rivalLevelAlter"},
        {"rivalLevels,,0,50,10,20,a,Pip", "stages.csv:8:13", "needs a name"},
    };
    for (const Case& c : cases) {
        // The good rows come first, so the added row is the only thing wrong. The blank line is no
        // stage, but it counts in the line number: header 1, good rows 2 to 6, blank 7, added row
        // 8.
        const std::string error = LoadStages(std::string(kGood) + "\n" + c.extraRow + "\n");
        // Searching backwards from position 0 tests that the error starts with the place. The
        // colon added after it keeps 8:1 from matching 8:18.
        EXPECT_EQ(error.rfind(c.where + ":", 0), 0u) << c.extraRow << " -> " << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.extraRow << " -> " << error;
    }
}

TEST(ChallengeStagesTest, EveryListAndTheAlternativeMustBeThere) {
    EXPECT_NE(LoadStages("timeLevels,T0,30,300,10,20,a,\nrivalLevels,R0,0,50,10,20,a,Pip\n"
                         "durableLevels,D0,20,100,10,20,a,Pip\nhurdleLevels,H0,0,100,10,20,a,Pip\n")
                  .find("no rivalLevelAlter"),
              std::string::npos);
    // Here the alternative is present and the long runs are left out; an empty list is an error,
    // not a kind without stages.
    EXPECT_NE(LoadStages("timeLevels,T0,30,300,10,20,a,\nrivalLevels,R0,0,50,10,20,a,Pip\n"
                         "rivalLevelAlter,A0,0,50,10,20,a,Pip\nhurdleLevels,H0,0,100,10,20,a,Pip\n")
                  .find("no stage in durableLevels"),
              std::string::npos);
    const TableReader noRival("stages.csv", "list,nameRace,time,meter,expReward,goldReward,avatar\n");
    ChallengeStages s;
    std::string error;
    EXPECT_FALSE(LoadChallengeStages(noRival, {}, s, &error));
    EXPECT_NE(error.find("rival"), std::string::npos) << error;
}

TEST(ChallengeStagesTest, RivalTableFaultsAreRefusedWithTheirPlace) {
    const std::string header =
        "name,acceleration,maxSpeed,critRate,animAcceleration,holdLength,nameSkin,nameHood,nameShirt,nameMask\n";
    const std::string good = "Pip,1.5,4,0,2,1,a,b,c,d\n";
    struct Case {
        std::string row;  // line 3
        std::string where, why;
    };
    // Each row has one fault. Zero is refused for acceleration and top speed, but the good row
    // shows that a critRate of 0 is allowed, with 100 as its upper limit. All four outfit cells
    // must be filled with names from the set passed to the loader, here a to d.
    const Case cases[] = {
        {"Mo,1.5,-4,0,2,1,a,b,c,d", "rivals.csv:3:8", "may not be negative"},
        {"Mo,1.5,nan,0,2,1,a,b,c,d", "rivals.csv:3:8", "not a finite number"},
        {"Mo,0,4,0,2,1,a,b,c,d", "rivals.csv:3:4", "must accelerate"},
        {"Mo,1.5,0,0,2,1,a,b,c,d", "rivals.csv:3:8", "top speed above 0"},
        {"Mo,1.5,4,150,2,1,a,b,c,d", "rivals.csv:3:10", "above 100 percent"},
        {"Pip,1.5,4,0,2,1,a,b,c,d", "rivals.csv:3:1", "a second rival"},
        {"Mo,1.5,4,0,2,1,a,b,,d", "rivals.csv:3:20", "every piece"},
        {"Mo,1.5,4,0,2,1,a,b,c,hood/none", "rivals.csv:3:22", "\"hood/none\" is no skin of the cat"},
    };
    for (const Case& c : cases) {
        const TableReader table("rivals.csv", header + good + c.row + "\n");
        std::vector<RivalProfile> rivals;
        std::string error;
        EXPECT_FALSE(LoadRivalProfiles(table, {"a", "b", "c", "d"}, rivals, &error)) << c.row;
        EXPECT_EQ(error.rfind(c.where + ":", 0), 0u) << c.row << " -> " << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.row << " -> " << error;
    }
}

class ShippedStages : public ::testing::Test {
protected:
    // The shipped content is loaded afresh for each test, and a failed load keeps the test body
    // from running.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(LoadGameContent(DefaultContentDir(), content, &error)) << error;
    }
    // The pointer leads into content.rivals and stays valid while that list is unchanged. An
    // unknown name gives null, which callers must check.
    const RivalProfile* Profile(const std::string& name) const {
        for (const RivalProfile& r : content.rivals)
            if (r.name == name) return &r;
        return nullptr;
    }
    GameContent content;
};

TEST_F(ShippedStages, EachKindHasTenStagesOrMoreRisingInDistanceTimeRewardAndRival) {
    for (const RunningType kind : {RunningType::TimerRun, RunningType::RivalRun, RunningType::LongRun, RunningType::Hurdle}) {
        const std::vector<TimeRunningLevel>& list = content.stages.Of(kind);
        SCOPED_TRACE(std::string(RunningTypeName(kind)));
        EXPECT_GE(list.size(), 10u);
        for (size_t i = 0; i < list.size(); ++i) {
            const TimeRunningLevel& s = list[i];
            EXPECT_EQ(s.runningType, kind);
            // A stage has a rival exactly when its kind calls for one, so both a missing rival and
            // a superfluous one fail.
            EXPECT_EQ(static_cast<bool>(s.rival), HasRival(kind)) << s.nameRace;
            // The first stage has nothing before it, so the comparisons start with the second.
            if (i == 0) continue;
            const TimeRunningLevel& before = list[i - 1];
            EXPECT_GT(s.meter, before.meter) << s.nameRace;
            EXPECT_GT(s.goldReward, before.goldReward) << s.nameRace;
            EXPECT_GT(s.expReward, before.expReward) << s.nameRace;
            // Time must rise for the timed and the long runs only; the other two kinds are loaded
            // even with a time of 0, as the small table above shows.
            if (!HasRival(kind) || kind == RunningType::LongRun) {
                EXPECT_GT(s.time, before.time) << s.nameRace;
            }
            if (HasRival(kind)) {
                const RivalProfile* now = Profile(s.rival.name);
                const RivalProfile* was = Profile(before.rival.name);
                // Both profiles are followed as pointers below, so a name missing from the rival
                // table has to end the test here.
                ASSERT_TRUE(now && was);
                // Top speed must rise with every stage, while acceleration and critRate may stay
                // level but not fall.
                EXPECT_GT(now->maxSpeed, was->maxSpeed) << s.nameRace;
                EXPECT_GE(now->acceleration, was->acceleration) << s.nameRace;
                EXPECT_GE(now->critRate, was->critRate) << s.nameRace;
            }
        }
    }
    EXPECT_TRUE(content.stages.rivalLevelAlter.rival);
    EXPECT_EQ(content.stages.rivalLevelAlter.runningType, RunningType::RivalRun);
}

// With ten rival stages the last has index 9 and its card reads row 10, so the table needs at
// least eleven rows. The rows must also rise strictly in meterMax.
TEST_F(ShippedStages, TheLapTableHasARowBeyondTheLastRivalStage) {
    // A rival card shows the lap the room will have once it is cleared: row i + 1.
    EXPECT_GT(content.runningMachine.runningData.size(), content.stages.rivalLevels.size());
    for (size_t i = 1; i < content.runningMachine.runningData.size(); ++i)
        EXPECT_GT(content.runningMachine.runningData[i].meterMax, content.runningMachine.runningData[i - 1].meterMax);
}

TEST_F(ShippedStages, EveryRivalWearsAnOutfitOfItsOwn) {
    std::set<std::string> outfits;
    // The four names are joined into one key, and insert reports a combination already seen.
    // Sharing single pieces is allowed. The separator keeps names from running together, so that
    // "a" with "bc" differs from "ab" with "c".
    for (const RivalProfile& r : content.rivals)
        EXPECT_TRUE(outfits.insert(r.nameSkin + "|" + r.nameHood + "|" + r.nameShirt + "|" + r.nameMask).second)
            << r.name;
    EXPECT_EQ(content.rivalTemplates.size(), content.rivals.size());
}

// A fresh cat (5 m/s, 2.5 m/s²) tapped four times a second against the rival of stage 0
// (and of its alternative); the player's meters are what the runner reports each frame.
class FirstRivalRace : public test::RoomFixture {
protected:
    struct Result {
        float player = 0, rival = 0;
        int frames = 0;
        bool playerFirst = false;
    };

    // Runs one race frame by frame until either side has covered the stage's distance, and reports
    // both distances. A tapEveryFrames of 0 means the player is never tapped.
    Result Race(const TimeRunningLevel& stage, int tapEveryFrames) {
        SceneObject* track = engine.CreateRoot("Track");
        // The race uses a copy under a track of its own, so the stage's rival object is not the
        // one that runs.
        SceneObject* copy = engine.Instantiate(stage.rival, *track);
        RivalControl* rival = copy->GetComponent<RivalControl>();
        EXPECT_NE(rival, nullptr);
        if (!rival) return {};
        EXPECT_NE(copy->GetComponent<RivalSkin>(), nullptr);
        // The copy gets one frame before its movementSpeed is compared with the player's.
        Frames(1);
        EXPECT_FLOAT_EQ(rival->movementSpeed, player->movementSpeed);
        Result r;
        // The handler adds to r through a reference, and the subscription is held in a local for
        // the length of the race. Each report with a speed above 0 adds speed times frame time: 5
        // m/s over a sixtieth of a second is about 0.083 m.
        auto sub = GameEvents::Of(engine).metersRun.Subscribe([&](const MetersRun& m) {
            if (m.speed > 0) r.player += engine.time().deltaTime * m.speed;
        });
        // The same player runs all the races of a test, so speed left from the last one would be a
        // head start.
        player->currentSpeed = 0;
        player->countSet = 0;
        rival->StartRun();
        // At 60 frames a second this allows 120 seconds, or 7200 frames. A race that nobody
        // finishes therefore ends with playerFirst false and the rival short of the distance.
        while (r.frames < 60 * 120) {
            // Testing for 0 first also avoids taking a remainder by zero. With 15 the taps fall on
            // frames 0, 15, 30 and so on, four a second at 60 frames a second.
            if (tapEveryFrames > 0 && r.frames % tapEveryFrames == 0) player->AddSpeed();
            Frames(1);
            ++r.frames;
            // The player is looked at before the rival, so if both arrive in the same frame the
            // player wins.
            if (r.player >= stage.meter) {
                r.playerFirst = true;
                break;
            }
            if (rival->runningCount >= stage.meter) break;
        }
        r.rival = rival->runningCount;
        return r;
    }
};

TEST_F(FirstRivalRace, AFreshCatTappingSteadilyBeatsStageZeroAndItsAlternative) {
    BuildRoom();
    Frames(100);  // the walk-in
    // The races below are judged for a cat with these values, so other values stop the test before
    // any race is run.
    ASSERT_FLOAT_EQ(player->maxSpeed, 5);
    ASSERT_FLOAT_EQ(player->acceleration, 2.5f);
    // Loaded beside the room's own content. It has to outlive the loop, which holds pointers to
    // its stages.
    GameContent shipped;
    std::string error;
    ASSERT_TRUE(LoadGameContent(DefaultContentDir(), shipped, &error)) << error;
    for (const TimeRunningLevel* stage : {&shipped.stages.rivalLevels.at(0), &shipped.stages.rivalLevelAlter}) {
        // The steady tapper races first, one tap every 15 frames; the second race on the same
        // stage has no taps at all.
        const Result won = Race(*stage, 15);
        EXPECT_TRUE(won.playerFirst) << stage->rival.name << ": player " << won.player << " m, rival " << won.rival
                                     << " m after " << won.frames << " frames";
        // Winning is not enough: on a 50 m stage the rival must still be short of 47.5 m when the
        // player arrives.
        EXPECT_LT(won.rival, stage->meter * 0.95f) << stage->rival.name << " is too close for a first race";
        // An idle cat loses: the rival does run the race.
        const Result idle = Race(*stage, 0);
        EXPECT_FALSE(idle.playerFirst) << stage->rival.name;
        // The rival must have covered the full distance, which tells a lost race from one that ran
        // out of frames.
        EXPECT_GE(idle.rival, stage->meter);
    }
}

}  // namespace
}  // namespace zt
