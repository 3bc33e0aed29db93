// Component hooks in order: awake, enable, start, update, disable; the phases of a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "platform/engine/Button.hpp"
#include "tests/engine/EngineFixture.hpp"

namespace zt::test {
namespace {

// Steps an engine by hand, one Step per frame, and compares what probe components log from their
// hooks with an exact expected journal. Take hands over the entries logged since the last Take and
// leaves the journal empty, so an expectation covers just the stretch before it, and a bare Take
// drops setup entries. Awake and OnEnable run as soon as a component lands on an active object, or
// at the end of a surrounding Build or Instantiate, while Start and Update wait for Step. Later
// tests change activity, the tree and the hook list from inside running hooks, where the order of
// the walk matters.
TEST_F(EngineTest, OutsideBuildAwakeAndOnEnableRunAtOnceAndStartPrecedesTheFirstUpdateOnce) {
    SceneObject* o = engine.CreateRoot("A");
    Rec(o, "a");
    EXPECT_EQ(Take(), (Journal{"a.Awake", "a.OnEnable"}));
    Step();
    EXPECT_EQ(Take(), (Journal{"a.Start", "a.Update"}));
    Step(2);
    EXPECT_EQ(Take(), (Journal{"a.Update", "a.Update"}));
}

// Inside Build or Instantiate a new component's Awake is held back until the outermost call ends.
// valueAtAwake keeps what the probe saw in Awake, so reading 7 there proves that the field was
// written first.
TEST_F(EngineTest, BuildAndInstantiateDeferAwakeSoTheBuilderCanSetFieldsFirst) {
    SceneObject* root = engine.CreateRoot("Root");
    ProbeRecorder* built = nullptr;
    engine.Build([&] {
        built = Rec(root->AddChild("Built"), "b");
        EXPECT_TRUE(journal.empty());
        built->value = 7;
    });
    EXPECT_EQ(Take(), (Journal{"b.Awake", "b.OnEnable"}));
    EXPECT_EQ(built->valueAtAwake, 7);

    Template popup{"Popup", [&](SceneObject& r) {
                       ProbeRecorder* p = Rec(&r, "p");
                       p->value = 3;
                       // A nested spawn waits for the outer one to finish.
                       engine.Instantiate(Template{"Inner", [&](SceneObject& in) { Rec(&in, "i")->value = 4; }}, r);
                       EXPECT_TRUE(journal.empty());
                   }};
    SceneObject* spawned = engine.Instantiate(popup, *root);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->name, "Popup");
    EXPECT_EQ(spawned->Parent(), root);
    // The inner object was spawned before the popup's own Awake ran, yet its hooks come second:
    // the order is that of creation, p before i.
    EXPECT_EQ(Take(), (Journal{"p.Awake", "p.OnEnable", "i.Awake", "i.OnEnable"}));
    EXPECT_EQ(spawned->GetComponent<ProbeRecorder>()->valueAtAwake, 3);
    EXPECT_EQ(spawned->Child(0)->GetComponent<ProbeRecorder>()->valueAtAwake, 4);

    // Start waits for the first frame, so the spawner may still set fields in between.
    Step();
    EXPECT_EQ(Take(), (Journal{"b.Start", "p.Start", "i.Start", "b.Update", "p.Update", "i.Update"}));
}

TEST_F(EngineTest, InactiveObjectGetsAwakeAndStartOnlyOnceActivated) {
    SceneObject* o = engine.CreateRoot("A");
    o->SetActive(false);
    Rec(o, "a");
    // The end of a Build must skip an object that is off just as a plain add does, so b waits for
    // activation together with a.
    engine.Build([&] { Rec(o, "b"); });
    Step(3);
    EXPECT_TRUE(Take().empty());

    o->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    Step();
    EXPECT_EQ(Take(), (Journal{"a.Start", "b.Start", "a.Update", "b.Update"}));
}

// Awake is used up at once and does not come back with the second activation, but Start stays owed
// through the inactive frames and is paid in the first active one.
TEST_F(EngineTest, StartWaitsWhileTheObjectIsDeactivatedBeforeItsFirstFrame) {
    SceneObject* o = engine.CreateRoot("A");
    Rec(o, "a");
    o->SetActive(false);
    Step(2);
    EXPECT_EQ(Take(), (Journal{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    o->SetActive(true);
    Step();
    EXPECT_EQ(Take(), (Journal{"a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(EngineTest, AncestorActivationRunsEnableHooksDownTheActiveSubtreeOnly) {
    SceneObject* top = engine.CreateRoot("Top");
    SceneObject* mid = top->AddChild("Mid");
    SceneObject* off = mid->AddChild("Off");
    off->SetActive(false);
    Rec(mid, "m");
    Rec(off, "o");  // inactive itself: no hooks at all yet
    Step();
    Take();

    top->SetActive(false);
    // Off has its own flag off, so the walk down from Top does not enter it and o logs nothing.
    EXPECT_EQ(Take(), (Journal{"m.OnDisable"}));
    Step();
    EXPECT_TRUE(Take().empty()) << "no Update while inactive";
    top->SetActive(false);  // no change, no hooks
    EXPECT_TRUE(Take().empty());

    // Activating a child under an inactive parent changes nothing in the hierarchy yet.
    off->SetActive(true);
    EXPECT_TRUE(Take().empty());
    top->SetActive(true);
    // Both become active in the hierarchy now, but m has been awake since setup and gets OnEnable
    // alone, while this is o's first activation and brings its Awake too.
    EXPECT_EQ(Take(), (Journal{"m.OnEnable", "o.Awake", "o.OnEnable"}));
}

TEST_F(EngineTest, HookThatFlipsItsObjectBackLeavesTheOtherComponentsConsistent) {
    SceneObject* o = engine.CreateRoot("A");
    o->SetActive(false);
    ProbeRecorder* first = Rec(o, "a");
    Rec(o, "b");
    // The nested SetActive runs while the outer one is still walking the components: a is on, b
    // not yet reached. The outer walk has to notice the change before it goes on to b.
    first->onEnable = [&] { o->SetActive(false); };
    o->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"a.Awake", "a.OnEnable", "a.OnDisable"})) << "b stays asleep: the object is off";
    first->onEnable = nullptr;
    o->SetActive(true);
    // The aborted activation left a awake and b not, so a gets only OnEnable and b still gets its
    // Awake.
    EXPECT_EQ(Take(), (Journal{"a.OnEnable", "b.Awake", "b.OnEnable"}));

    // The mirror case: switched back on while being switched off.
    first->onDisable = [&] {
        first->onDisable = nullptr;
        o->SetActive(true);
    };
    o->SetActive(false);
    // By the time the outer walk would reach b the object is on again, so b must not receive an
    // OnDisable that no OnEnable would follow.
    EXPECT_EQ(Take(), (Journal{"a.OnDisable", "a.OnEnable"})) << "b is still on and was never switched off";
    EXPECT_TRUE(o->ActiveSelf());
    Step();
    // No frame has run so far, so both Starts are still owed despite all the switching.
    EXPECT_EQ(Take(), (Journal{"a.Start", "b.Start", "a.Update", "b.Update"}));
    o->SetActive(false);
    EXPECT_EQ(Take(), (Journal{"a.OnDisable", "b.OnDisable"}));
}

TEST_F(EngineTest, HooksThatRearrangeTheTreeDuringActivationMissNobody) {
    SceneObject* p = engine.CreateRoot("P");
    ProbeRecorder* first = Rec(p->AddChild("C1"), "c1");
    Rec(p->AddChild("C2"), "c2");
    Rec(p->AddChild("C3"), "c3");
    p->SetActive(false);
    Take();

    // A window that brings itself to the front when shown.
    first->onEnable = [&] { first->gameObject().SetAsLastSibling(); };
    // C1 moves to the end while the children are being walked, which shifts C2 to index 0 and C3
    // to index 1. A walk by plain index would go on at 1 and miss C2.
    p->SetActive(true);
    Journal seen = Take();
    // Sorted because the test asks that each child is enabled exactly once, not in which order.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (Journal{"c1.OnEnable", "c2.OnEnable", "c3.OnEnable"}));
    EXPECT_EQ(p->Child(2), &first->gameObject());
    first->onEnable = nullptr;

    // A parent's hook switching a child off while the parent itself goes off.
    ProbeRecorder* parent = Rec(p, "p");
    SceneObject* c2 = p->Find("C2");
    ProbeSequencer* s = Seq(c2);
    RoutineHandle h = s->StartRoutine(s->Forever("c2 loop"));
    Take();
    // The nested call reaches c2 while the outer deactivation is still under way. Both want to
    // switch it off, but its OnDisable may run only once.
    parent->onDisable = [&] { c2->SetActive(false); };
    p->SetActive(false);
    seen = Take();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "c2.OnDisable"), 1);
    EXPECT_EQ(seen.size(), 5u);  // p, c2, c3, c1 off, and c2's routine freed
    EXPECT_FALSE(s->IsRunning(h));
    parent->onDisable = nullptr;
    p->SetActive(true);
    seen = Take();
    // The hook cleared c2's own flag, so switching the parent on passes it by until c2 is
    // activated itself.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "c2.OnEnable"), 0);
    c2->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"c2.OnEnable"}));
}

TEST_F(EngineTest, SetEnabledRunsEnableHooksAndStopsUpdates) {
    SceneObject* o = engine.CreateRoot("A");
    ProbeRecorder* a = Rec(o, "a");
    Step();
    Take();
    a->SetEnabled(false);
    Step();
    EXPECT_EQ(Take(), (Journal{"a.OnDisable"}));
    a->SetEnabled(true);
    Step();
    // Start belongs to the first frame of a component's life, so enabling it again brings OnEnable
    // and Update but no second Start.
    EXPECT_EQ(Take(), (Journal{"a.OnEnable", "a.Update"}));

    // The same inside a Build: the component already lives, so its hooks are not deferred.
    engine.Build([&] { a->SetEnabled(false); });
    EXPECT_EQ(Take(), (Journal{"a.OnDisable"}));
    a->SetEnabled(true);
    EXPECT_EQ(Take(), (Journal{"a.OnEnable"}));
    o->SetActive(false);
    EXPECT_EQ(Take(), (Journal{"a.OnDisable"}));
}

TEST_F(EngineTest, FrameRunsItsPhasesInOrder) {
    SceneObject* canvas = engine.CreateRoot("Canvas");
    SceneObject* c = canvas->AddChild("C");
    Rec(c, "c");
    SceneObject* doomed = canvas->AddChild("D");
    Rec(doomed, "d");
    ProbeSequencer* s = Seq(canvas->AddChild("S"));
    // Runs to its first wait right away, in frame 0; that entry is dropped by the Take below and
    // only done@1 is left for the frame under test.
    s->StartRoutine(s->Frames(1));
    s->Repeat(0, 0, [&] { journal.push_back("repeat"); });
    SceneObject* tap = canvas->AddChild("Tap", {0, 0, 100, 100});
    Button* b = tap->AddComponent<Button>();
    // Lets the press alone fire the listener, so no release has to be sent.
    b->actOnPress = true;
    b->listeners.push_back([&] { journal.push_back("input"); });
    engine.Post([&] { journal.push_back("queue"); });
    engine.AddEndOfFrameHook([&] { journal.push_back("hook"); });
    // The press is held until the frame's input phase; otherwise the Take before Step would
    // swallow its entry.
    engine.input().PointerDown({50, 50});
    // Marked before the frame begins, d still gets its Start and Update, and is removed after the
    // repeat phase but ahead of the end-of-frame hook.
    doomed->Destroy();
    Take();

    Step();
    EXPECT_EQ(Take(), (Journal{"queue", "input", "c.Start", "d.Start", "c.Update", "d.Update", "done@1", "repeat",
                               "d.OnDisable", "d.OnDestroy", "hook"}));
}

TEST_F(EngineTest, EndOfFrameHookMayAddAnotherHook) {
    struct Counts {
        int first = 0, second = 0;
    } n;
    // Small enough to live inside the std::function, so a moved hook list would pull it away.
    engine.AddEndOfFrameHook([this, &n] {
        // Added in frame 1 only. With three frames the first hook counts 3 and the second, running
        // in frames 2 and 3, counts 2.
        if (n.first == 0) engine.AddEndOfFrameHook([&n] { ++n.second; });
        ++n.first;  // the hook is still running after the list grew
    });
    Step(3);
    EXPECT_EQ(n.first, 3);
    EXPECT_EQ(n.second, 2);  // from the frame after it was added
}

TEST_F(EngineTest, PostedWorkRunsOnTheNextStepOnTheSteppingThread) {
    std::vector<std::thread::id> ranOn;
    Journal order;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            engine.Post([&, i] {
                ranOn.push_back(std::this_thread::get_id());
                order.push_back("job" + std::to_string(i));
                // Posted while the queue is being worked off, so it has to wait for the next Step;
                // otherwise work that posts itself again could keep one frame going for ever.
                if (i == 2) engine.Post([&] { order.push_back("follow-up"); });
            });
    });
    // Joining first makes sure that all three jobs are queued before Step and that the check for
    // an empty order does not race with the worker.
    worker.join();
    EXPECT_TRUE(order.empty());
    Step();
    EXPECT_EQ(order, (Journal{"job0", "job1", "job2"}));
    ASSERT_EQ(ranOn.size(), 3u);
    for (auto id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
    Step();
    EXPECT_EQ(order.back(), "follow-up");
    Step();
    // A third Step adds nothing: each posted job has run once, three jobs and one follow-up.
    EXPECT_EQ(order.size(), 4u);
}

}  // namespace
}  // namespace zt::test
