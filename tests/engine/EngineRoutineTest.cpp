// Timed sequences: waits in game and real time, nesting, stopping, ending with their object.
#include <gtest/gtest.h>

#include <set>

#include "tests/engine/EngineFixture.hpp"

namespace zt::test {
namespace {

// Starts timed sequences on a probe and reads their course from journal entries that carry the
// frame number, as in f1@5. StartRoutine runs the body at once up to its first wait, and each Step
// then resumes what is due. A sequence ends by finishing, by StopRoutine, or when its object goes
// inactive or is removed, and the freed entries show that its local state was destroyed, nested
// sequences included. IsRunning and the handle itself must agree with that end.
TEST_F(EngineTest, RoutineRunsAtOnceToItsFirstWaitAndNextFrameIsExactlyOneFrame) {
    ProbeSequencer* s = Seq(engine.CreateRoot("S"));
    Step(4);
    RoutineHandle h = s->StartRoutine(s->Frames(2));
    EXPECT_TRUE(h);
    EXPECT_EQ(Take(), (Journal{"f0@4"}));
    EXPECT_TRUE(s->IsRunning(h));
    Step();
    EXPECT_EQ(Take(), (Journal{"f1@5"}));
    Step();
    EXPECT_EQ(Take(), (Journal{"done@6"}));
    EXPECT_FALSE(s->IsRunning(h));

    // Started inside an update, the first wait still lasts one whole frame.
    s->onUpdate = [&] {
        s->onUpdate = nullptr;
        s->StartRoutine(s->Frames(1));
    };
    Step();
    EXPECT_EQ(Take(), (Journal{"f0@7"}));
    Step();
    EXPECT_EQ(Take(), (Journal{"done@8"}));
}

TEST(EngineTimingTest, WaitsEndOnTheExactFrame) {
    // Frames are counted at 60 per second. Game time is divided by the scale: 2 s at 0.25 take 8
    // s, or 480 frames. Real time ignores the scale, so a scale of 0 still ends after 60.
    struct Case {
        const char* what;
        bool realtime;
        float seconds;
        float timeScale;
        bool startInUpdate;
        uint64_t frames;  // frames after the start frame
    } cases[] = {
        {"1 s game", false, 1.0f, 1.0f, false, 60},
        {"1 s game, started in Update", false, 1.0f, 1.0f, true, 60},
        {"1 s game at half speed", false, 1.0f, 0.5f, false, 120},
        {"1 s game at half speed, in Update", false, 1.0f, 0.5f, true, 120},
        {"0.5 s game", false, 0.5f, 1.0f, false, 30},
        {"0.1 s game", false, 0.1f, 1.0f, false, 6},
        {"2 s game at quarter speed", false, 2.0f, 0.25f, true, 480},
        {"0 s game waits a frame", false, 0.0f, 1.0f, false, 1},
        {"1 s real", true, 1.0f, 1.0f, false, 60},
        {"1 s real at half speed", true, 1.0f, 0.5f, false, 60},
        {"1 s real while paused", true, 1.0f, 0.0f, true, 60},
        {"3 s real at double speed", true, 3.0f, 2.0f, false, 180},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Declared before the engine and therefore destroyed after it, so probes that log during
        // teardown still have a journal to write to.
        Journal journal;
        Engine engine;
        auto* s = engine.CreateRoot("S")->AddComponent<ProbeSequencer>(journal);
        engine.time().timeScale = k.timeScale;
        for (int i = 0; i < 7; ++i) engine.Step(kDt);  // not at time zero
        uint64_t started = 0;
        auto start = [&] {
            started = engine.time().frameCount;
            s->StartRoutine(k.realtime ? s->RealWait(k.seconds) : s->GameWait(k.seconds));
        };
        // The callback fires in the first Step of the loop below, so this start falls in frame 8
        // and a direct one in frame 7. The count of frames waited must not depend on it.
        if (k.startInUpdate)
            s->onUpdate = [&] {
                s->onUpdate = nullptr;
                start();
            };
        else
            start();
        // The limit lies well above the longest case, 480 frames, so a wait that never ends fails
        // the size check instead of hanging the test.
        for (int i = 0; i < 1000 && journal.size() < 2; ++i) engine.Step(kDt);
        ASSERT_EQ(journal.size(), 2u);
        EXPECT_EQ(journal[0], "begin@" + std::to_string(started));
        EXPECT_EQ(journal[1], "end@" + std::to_string(started + k.frames));
    }
}

TEST_F(EngineTest, NestedRoutinesRunInsideTheirParentAndEndWithIt) {
    ProbeSequencer* s = Seq(engine.CreateRoot("S"));
    RoutineHandle h = s->StartRoutine(s->Parent());
    EXPECT_EQ(Take(), (Journal{"p1@0", "c1@0"}));
    Step();
    // The grandchild starts in the same frame in which the child resumes; nesting costs no extra
    // frame.
    EXPECT_EQ(Take(), (Journal{"c2@1", "g1@1"}));
    Step(2);
    EXPECT_TRUE(Take().empty());
    Step();  // 0.05 s = 3 frames; the child goes on and the parent right after it, same frame
    EXPECT_EQ(Take(), (Journal{"g2@4", "c3@4", "freed:child", "p2@4"}));
    EXPECT_TRUE(s->IsRunning(h));
    Step();
    EXPECT_EQ(Take(), (Journal{"p3@5", "freed:parent"}));
    EXPECT_FALSE(s->IsRunning(h));

    // Stopping the parent while the child waits ends both; neither goes on.
    h = s->StartRoutine(s->Parent());
    Step();
    Take();
    // One handle stands for the whole chain. The innermost sequence is freed first, so a child
    // never outlives the parent waiting for it.
    s->StopRoutine(h);
    EXPECT_FALSE(h);
    EXPECT_EQ(Take(), (Journal{"freed:child", "freed:parent"}));
    Step(10);
    EXPECT_TRUE(Take().empty());
}

TEST_F(EngineTest, RoutineStopsByHandleFromOutsideOrFromInside) {
    ProbeSequencer* s = Seq(engine.CreateRoot("S"));
    RoutineHandle h = s->StartRoutine(s->Forever("loop"));
    // StopRoutine clears only the handle it is given. The copy keeps its value, so IsRunning has
    // to find out that the sequence behind it is gone.
    RoutineHandle copy = h;
    Step(2);
    EXPECT_EQ(Take(), (Journal{"loop@0", "loop@1", "loop@2"}));
    s->StopRoutine(h);
    EXPECT_FALSE(h);
    EXPECT_FALSE(s->IsRunning(copy));
    EXPECT_EQ(Take(), (Journal{"freed:loop"}));
    Step(3);
    EXPECT_TRUE(Take().empty());
    s->StopRoutine(copy);  // stopping an ended one is harmless
    s->StopRoutine(h);

    // The probe keeps its own handle so that the body can stop itself while it runs. Nothing
    // follows b@6, though five frames pass.
    s->self = s->StartRoutine(s->StopsItself());
    Step(5);
    EXPECT_EQ(Take(), (Journal{"a@5", "b@6"}));
    EXPECT_FALSE(s->self);

    // Stopping one sequence leaves the others of the same component running.
    RoutineHandle one = s->StartRoutine(s->Forever("one"));
    RoutineHandle two = s->StartRoutine(s->Forever("two"));
    s->StopRoutine(one);
    Step();
    EXPECT_TRUE(s->IsRunning(two));
    // Both loops log on starting in frame 10, but only two is left to resume in frame 11.
    EXPECT_EQ(Take(), (Journal{"one@10", "two@10", "freed:one", "two@11"}));
}

TEST_F(EngineTest, RoutinesEndWhenTheirObjectOrAnAncestorIsDeactivatedOrRemoved) {
    SceneObject* top = engine.CreateRoot("Top");
    SceneObject* leaf = top->AddChild("Leaf");
    ProbeSequencer* s = Seq(leaf);
    RoutineHandle a = s->StartRoutine(s->Forever("a"));
    RoutineHandle b = s->StartRoutine(s->Parent());
    Step();
    Take();

    top->SetActive(false);
    EXPECT_FALSE(s->IsRunning(a));
    EXPECT_FALSE(s->IsRunning(b));
    const Journal freed = Take();
    // A set, because the order in which separate sequences of one component end is not promised
    // here.
    EXPECT_EQ(std::set<std::string>(freed.begin(), freed.end()),
              (std::set<std::string>{"freed:a", "freed:child", "freed:parent"}));
    top->SetActive(true);  // reactivation does not bring them back
    Step(5);
    EXPECT_TRUE(Take().empty());

    // Refused while inactive: empty handle, the body never runs, the frame is freed.
    leaf->SetActive(false);
    {
        LogCapture logs(engine);
        // The sequence object exists before StartRoutine can refuse it. One error is logged, and
        // the journal stays empty because the body never began.
        RoutineHandle refused = s->StartRoutine(s->Forever("refused"));
        EXPECT_FALSE(refused);
        EXPECT_FALSE(s->IsRunning(refused));
        EXPECT_EQ(logs.errors.size(), 1u);
    }
    EXPECT_TRUE(Take().empty());
    leaf->SetActive(true);

    s->StartRoutine(s->Forever("c"));
    leaf->Destroy();
    Step();  // resumes once more before the end-of-frame removal
    // Six frames have passed, so the start logs c@6. Destroy leaves the object active until the
    // flush, which allows c@7 before the sequence is freed.
    EXPECT_EQ(Take(), (Journal{"c@6", "c@7", "freed:c"}));
    EXPECT_EQ(engine.FindPath("Top/Leaf"), nullptr);
    Step(3);
    EXPECT_TRUE(Take().empty());
}

TEST_F(EngineTest, RoutineThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
    ProbeSequencer* s = Seq(engine.CreateRoot("S"));
    Step();
    RoutineHandle h = s->StartRoutine(s->SwitchesItselfOff());
    Step();
    EXPECT_FALSE(s->IsRunning(h));
    // The sequence is in the middle of running when it switches its object off, so it still logs
    // off@2 and is freed after that.
    EXPECT_EQ(Take(), (Journal{"on@1", "off@2", "freed:switch"}));
    s->gameObject().SetActive(true);
    Step(2);
    // Activating the object again does not revive the sequence.
    EXPECT_TRUE(Take().empty());
}

}  // namespace
}  // namespace zt::test
