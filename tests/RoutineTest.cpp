// Routines that compose: waiting on a condition, on the first or all of several routines,
// and routines that hand a value back to the routine awaiting them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/engine/SceneObject.hpp"

namespace zt {
namespace {

// At this step 0.5 s is 30 frames and 1 s is 60, which the frame numbers expected below rely on.
constexpr float kDt = 1.0f / 60.0f;
using Journal = std::vector<std::string>;

// Writes a line when the frame holding it is freed, so a test sees a stopped member go.
struct Farewell {
    // Points at the journal of the component, which has to outlive the routine's frame.
    Journal* journal;
    std::string line;
    ~Farewell() { journal->push_back(line); }
};

// Gives the tests routines that end at once, after a time, or with a value. All of them report
// through the one journal, so its order shows the order of events.
class ProbeFlow : public Component {
    ZT_COMPONENT(ProbeFlow)
public:
    Journal journal;
    bool gate = false;

    // Never suspends, so its line is written in the same call that starts it.
    Routine Note(std::string line) {
        journal.push_back(line);
        co_return;
    }
    Routine After(float seconds, std::string line) {
        // Made before the wait, so a routine stopped while waiting leaves only the "freed" line;
        // one that finishes writes its own line first, then this one.
        Farewell f{&journal, "freed " + line};
        co_await WaitSeconds(seconds);
        journal.push_back(line);
    }
    // Count(2) waits two frames and gives 20; Count(0) skips the loop and gives 0 without waiting.
    RoutineOf<int> Count(int frames) {
        for (int i = 0; i < frames; ++i) co_await NextFrame();
        co_return frames * 10;
    }
    RoutineOf<std::string> Answer() {
        const int a = co_await Count(2);
        const int b = co_await Count(0);  // ends at once
        co_return std::to_string(a) + "+" + std::to_string(b);
    }
};

class RoutineTest : public ::testing::Test {
protected:
    Engine engine;
    // Uses engine in its initializer, so it must stay declared after it.
    ProbeFlow* flow = engine.CreateRoot("Flow")->AddComponent<ProbeFlow>();
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kDt);
    }
    // Empties the journal as it reads it, so each expectation sees only the lines since the last
    // Take.
    Journal Take() {
        Journal out;
        out.swap(flow->journal);
        return out;
    }
};

TEST_F(RoutineTest, WaitUntilGoesOnInTheFrameThePredicateHolds) {
    int checks = 0;
    // The lambda captures nothing and takes its data as parameters, which are copied into the
    // routine's frame. Captures would live in the temporary lambda, which is gone once this
    // statement ends, while the routine still waits.
    flow->StartRoutine([](ProbeFlow* f, int* counter) -> Routine {
        co_await WaitUntil([f, counter] {
            ++*counter;
            return f->gate;
        });
        f->journal.push_back("open at " + std::to_string(f->engine().time().frameCount));
        co_await WaitUntil([] { return true; });  // holds already: no frame passes
        f->journal.push_back("still " + std::to_string(f->engine().time().frameCount));
    }(flow, &checks));
    EXPECT_EQ(checks, 1) << "checked once on the way in";
    Step(3);
    EXPECT_TRUE(Take().empty());
    // One check at the start and one in each of the three frames.
    EXPECT_EQ(checks, 4);
    flow->gate = true;
    Step();
    EXPECT_EQ(Take(), (Journal{"open at 4", "still 4"}));
}

TEST_F(RoutineTest, ARoutineHandsItsValueToTheOneAwaitingIt) {
    flow->StartRoutine([](ProbeFlow* f) -> Routine {
        const std::string answer = co_await f->Answer();
        f->journal.push_back(answer + " at " + std::to_string(f->engine().time().frameCount));
    }(flow));
    Step();
    EXPECT_TRUE(Take().empty());
    Step();
    // Count(2) takes both frames and Count(0) adds none, so the answer arrives in frame 2.
    EXPECT_EQ(Take(), (Journal{"20+0 at 2"}));
}

TEST_F(RoutineTest, WaitAnyEndsWithTheFirstAndStopsTheOthers) {
    int winner = -1;
    flow->StartRoutine([](ProbeFlow* f, int* won) -> Routine {
        *won = co_await WaitAny(f->After(1.0f, "slow"), WaitSeconds(0.5f), f->After(2.0f, "slower"));
        f->journal.push_back("any at " + std::to_string(f->engine().time().frameCount));
    }(flow, &winner));
    Step(29);
    EXPECT_TRUE(Take().empty());
    Step();
    // The result is the winner's place among the arguments, from zero: the half-second wait stands
    // second.
    EXPECT_EQ(winner, 1);
    EXPECT_EQ(Take(), (Journal{"freed slow", "freed slower", "any at 30"})) << "the losers are freed, never finished";
    // Goes past the 1 s and 2 s marks at which the losers would have written their lines.
    Step(120);
    EXPECT_TRUE(Take().empty());

    // A member that ends at once wins before the later ones start.
    flow->StartRoutine([](ProbeFlow* f, int* won) -> Routine {
        *won = co_await WaitAny(f->Note("first"), f->Note("never started"));
    }(flow, &winner));
    // No step is needed: the first member ends inside StartRoutine, and the second Note, though
    // already created, never runs its body.
    EXPECT_EQ(winner, 0);
    EXPECT_EQ(Take(), (Journal{"first"}));
}

TEST_F(RoutineTest, WaitAllWaitsForTheLastOfRoutinesValuesAndWaits) {
    flow->StartRoutine([](ProbeFlow* f) -> Routine {
        co_await WaitAll(f->After(0.5f, "half"), f->Count(3), WaitSeconds(1.0f), f->Note("now"));
        f->journal.push_back("all at " + std::to_string(f->engine().time().frameCount));
        co_await WaitAll();  // nothing to wait for
        f->journal.push_back("empty done");
    }(flow));
    // Note is the last argument, yet its line is there before any step: members that suspend don't
    // hold up the start of those after them.
    EXPECT_EQ(Take(), (Journal{"now"}));
    Step(30);
    EXPECT_EQ(Take(), (Journal{"half", "freed half"}));
    Step(29);
    EXPECT_TRUE(Take().empty());
    Step();
    // The one-second wait is the longest, so it sets the end at 30 + 29 + 1 = 60 frames; the empty
    // WaitAll passes in that same frame.
    EXPECT_EQ(Take(), (Journal{"all at 60", "empty done"}));
}

TEST_F(RoutineTest, StoppingTheAwaitingRoutineStopsItsMembers) {
    RoutineHandle h = flow->StartRoutine([](ProbeFlow* f) -> Routine {
        // The inner WaitAny checks that a stop reaches members of members, not just the direct
        // ones.
        co_await WaitAll(f->After(1.0f, "a"), WaitAny(f->After(2.0f, "b"), f->After(3.0f, "c")));
        f->journal.push_back("never");
    }(flow));
    Step(10);
    flow->StopRoutine(h);
    EXPECT_FALSE(flow->IsRunning(h));
    Journal freed = Take();
    // Sorted because the order in which the members are freed is not what this test checks.
    std::sort(freed.begin(), freed.end());
    EXPECT_EQ(freed, (Journal{"freed a", "freed b", "freed c"}));
    // Four seconds, longer than the longest wait of three, so a member still alive would have
    // shown itself.
    Step(240);
    EXPECT_TRUE(Take().empty());

    // Deactivating the object ends them the same way.
    flow->StartRoutine([](ProbeFlow* f) -> Routine {
        // The second member can never end and the first needs a full second, so after one frame
        // only the deactivation can end this.
        co_await WaitAny(f->After(1.0f, "d"), WaitUntil([] { return false; }));
        f->journal.push_back("never");
    }(flow));
    Step();
    flow->gameObject().SetActive(false);
    EXPECT_EQ(Take(), (Journal{"freed d"}));
    // Activating the object again must not bring the stopped routine back.
    flow->gameObject().SetActive(true);
    Step(120);
    EXPECT_TRUE(Take().empty());
}

TEST_F(RoutineTest, AMemberMayStopTheRoutineAwaitingIt) {
    // Shared because the handle is assigned only when StartRoutine returns, after the routine has
    // already begun and copied its parameters.
    auto handle = std::make_shared<RoutineHandle>();
    *handle = flow->StartRoutine([](ProbeFlow* f, std::shared_ptr<RoutineHandle> h) -> Routine {
        co_await WaitAll(
            [](ProbeFlow* self, std::shared_ptr<RoutineHandle> awaiting) -> Routine {
                // Without this wait the member would read the handle before it is assigned.
                co_await NextFrame();
                self->StopRoutine(*awaiting);
                self->journal.push_back("stopped from inside");
            }(f, h),
            f->After(5.0f, "other"));
        f->journal.push_back("never");
    }(flow, handle));
    Step(3);
    // The member runs on past its own StopRoutine call, and "other" is freed only after that,
    // hence this order.
    EXPECT_EQ(Take(), (Journal{"stopped from inside", "freed other"}));
    Step(400);
    EXPECT_TRUE(Take().empty());
}

}  // namespace
}  // namespace zt
