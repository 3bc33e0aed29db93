// Drives the engine the way the game does: components with hooks, stepped frames at 60 fps,
// pointer input, bindings, timed sequences and repeating calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Animator.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/CanvasGroup.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Text.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {
namespace {

using Journal = std::vector<std::string>;
// Every test advances time by this one step, so a duration in seconds turns into a frame count: 1
// s is 60 steps, 0.1 s is 6 and 0.05 s is 3. The float nearest to 1/60 is not exact, so tests that
// name a frame also pin down how rounding is handled.
constexpr float kDt = 1.0f / 60.0f;

// Writes "tag.Hook" for every hook it sees.
class ProbeRecorder : public Component {
    ZT_COMPONENT(ProbeRecorder)
public:
    // The journal is kept as a pointer and OnDestroy still writes to it, so it has to outlive the
    // component and the engine that tears the component down.
    ProbeRecorder(Journal& j, std::string t) : tag(std::move(t)), journal_(&j) {}
    std::string tag;
    int value = 0;
    // Starts at -1, which no test assigns to value, so an Awake that never ran can be told from
    // one that ran with the default of 0.
    int valueAtAwake = -1;
    // Silences the "Update" entry alone; onUpdate is still called when this is false.
    bool logUpdates = true;
    std::function<void()> onUpdate;

    void Awake() override {
        // The copy is taken here, at the earliest hook, so a test can prove that value was set
        // before Awake and not merely before Start.
        valueAtAwake = value;
        Note("Awake");
    }
    std::function<void()> onEnable;
    void OnEnable() override {
        // Noted before the callback runs, so hooks set off by the callback land after this entry.
        // A callback that switches the object off gives "a.OnEnable", "a.OnDisable" in that order.
        Note("OnEnable");
        if (auto fn = onEnable) fn();
    }
    std::function<void()> onDisable;
    void OnDisable() override {
        Note("OnDisable");
        // A test clears onDisable from inside its own call. Running a copy keeps the closure and
        // its captures alive until that call returns.
        if (auto fn = onDisable) fn();
    }
    void Start() override { Note("Start"); }
    void Update() override {
        if (logUpdates) Note("Update");
        if (auto fn = onUpdate) fn();  // a copy: the call may replace itself
    }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const std::string& what) { journal_->push_back(tag + "." + what); }

private:
    Journal* journal_;
};

// Notes when a coroutine frame is freed, to show a stopped sequence does not linger.
struct FrameGuard {
    Journal* journal;
    std::string name;
    // Runs both when the body reaches its end and when a suspended frame is destroyed, so the
    // entry shows when the locals went, not why. A routine whose body never began has built no
    // guard and leaves no entry. Copying a guard would write the entry twice.
    ~FrameGuard() { journal->push_back("freed:" + name); }
};

// Timed sequences that note the frame they reach each point in ("name@frame").
class ProbeSequencer : public Component {
    ZT_COMPONENT(ProbeSequencer)
public:
    explicit ProbeSequencer(Journal& j) : journal_(&j) {}
    // Holds the handle StopsItself needs. StartRoutine runs the body up to its first wait before
    // it returns, so this is still unset while "a" is noted and is read only after that wait.
    RoutineHandle self;
    std::function<void()> onUpdate;
    void Update() override {
        if (auto fn = onUpdate) fn();  // a copy: the call may replace itself
    }

    // Stamps the entry with the engine's frame count, which is 0 until the first Step. Expected
    // strings therefore depend on how many steps the test has already taken.
    void Note(const std::string& what) {
        journal_->push_back(what + "@" + std::to_string(engine().time().frameCount));
    }
    // Waits n times, so "done" comes n frames after the start. Frames(2) started at frame 4 writes
    // f0@4, f1@5 and done@6.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Note("f" + std::to_string(i));
            co_await NextFrame();
        }
        Note("done");
    }
    // Writes the same two entries as RealWait, so the timing test can compare either kind of wait
    // with one set of expectations.
    Routine GameWait(float s) {
        Note("begin");
        co_await WaitSeconds(s);
        Note("end");
    }
    Routine RealWait(float s) {
        Note("begin");
        co_await WaitRealtime(s);
        Note("end");
    }
    // Started at frame 0, the three nested routines give p1 and c1 at 0, c2 and g1 at 1, g2, c3
    // and p2 at 4, and p3 at 5. A finished child must hand control back within the same frame; an
    // extra frame per level would shift p2 and p3.
    Routine Parent() {
        FrameGuard g{journal_, "parent"};
        Note("p1");
        co_await Child();
        Note("p2");
        co_await NextFrame();
        Note("p3");
    }
    // The guard is a local of this body, so "freed:child" is written as the body ends, after c3
    // and before the parent goes on to p2.
    Routine Child() {
        FrameGuard g{journal_, "child"};
        Note("c1");
        co_await NextFrame();
        Note("c2");
        co_await GrandChild();
        Note("c3");
    }
    // Has no FrameGuard, so tests that stop the chain expect "freed" entries from the child and
    // the parent but none from here.
    Routine GrandChild() {
        Note("g1");
        co_await WaitSeconds(0.05f);  // three frames
        Note("g2");
    }
    Routine StopsItself() {
        Note("a");
        co_await NextFrame();
        StopRoutine(self);
        Note("b");  // runs on to the next wait, then ends
        co_await NextFrame();
        Note("never");
    }
    Routine SwitchesItselfOff() {
        FrameGuard g{journal_, "switch"};
        Note("on");
        co_await NextFrame();
        gameObject().SetActive(false);
        Note("off");  // runs on to the next wait, then ends
        co_await NextFrame();
        Note("never");
    }
    // The name is taken by value because the coroutine frame keeps its own copy of it. A reference
    // to the caller's temporary would dangle once the body resumes in a later frame.
    Routine Forever(std::string name) {
        FrameGuard g{journal_, name};
        for (;;) {
            Note(name);
            co_await NextFrame();
        }
    }

private:
    Journal* journal_;
};

// Operations and fields registered by name, as a game component would.
class ProbeShop : public Component {
    ZT_COMPONENT(ProbeShop)
    ZT_SCENE_WIDE(ProbeShop)
public:
    // One object reference, one component reference and one list: the three shapes of field that
    // the lookup test expects to resolve to scene objects by name.
    Ref<SceneObject> target;
    Ref<ProbeRecorder> helper;
    std::vector<Ref<SceneObject>> items;
    Journal calls;

    void Open() { calls.push_back("Open"); }
    void Buy(int n) { calls.push_back("Buy " + std::to_string(n)); }
    // Formats with DescribeArg because std::to_string would turn 2.5f into "2.500000", while the
    // binding test expects "Scale 2.5".
    void Scale(float f) { calls.push_back("Scale " + DescribeArg(f)); }
    void Named(const std::string& s) { calls.push_back("Named " + s); }
    void Toggle(bool on) { calls.push_back(on ? "Toggle on" : "Toggle off"); }

    // These strings, not the C++ names, are what Bind, Invoke and the field lookup go by. The
    // tests expect exactly five operations and three fields, so adding or renaming an entry means
    // changing them too.
    static void Reflect(TypeBuilder<ProbeShop>& b) {
        b.Op("Open", &ProbeShop::Open)
            .Op("Buy", &ProbeShop::Buy)
            .Op("Scale", &ProbeShop::Scale)
            .Op("Named", &ProbeShop::Named)
            .Op("Toggle", &ProbeShop::Toggle)
            .Field("target", &ProbeShop::target)
            .Field("helper", &ProbeShop::helper)
            .Field("items", &ProbeShop::items);
    }
};

// A second type to look up by name, placed on the same object as a ProbeShop, so a search that
// ignored the type would return the wrong component.
class ProbeOther : public Component {
    ZT_COMPONENT(ProbeOther)
};

// Collects developer-log lines while alive.
struct LogCapture {
    Engine& engine;
    Journal errors;
    // The sink captures this, so a LogCapture must stay where it was built and must go before the
    // engine does. Lines that are not errors are dropped.
    explicit LogCapture(Engine& e) : engine(e) {
        engine.log().SetSink([this](bool isError, const std::string& line) {
            if (isError) errors.push_back(line);
        });
    }
    // Installs an empty sink so that no later log line reaches the dead object. A sink set before
    // this one is not put back, so captures do not nest.
    ~LogCapture() { engine.log().SetSink({}); }
};

// Each test gets its own engine and journal, with the frame count at 0 and no scene objects. Tests
// act through Step and compare what Take returns, so the expected lists cover exactly the stretch
// between two Take calls.
class EngineTest : public ::testing::Test {
protected:
    Journal journal;  // declared first: the engine's teardown hooks still write to it
    Engine engine;

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kDt);
    }
    ProbeRecorder* Rec(SceneObject* o, const std::string& tag) { return o->AddComponent<ProbeRecorder>(journal, tag); }
    ProbeSequencer* Seq(SceneObject* o) { return o->AddComponent<ProbeSequencer>(journal); }
    // Swapping empties the journal, so the next call returns new entries only. Tests also call it
    // with the result ignored, to discard the noise of their setup.
    Journal Take() {
        Journal out;
        out.swap(journal);
        return out;
    }
};

// ---------------------------------------------------------------- lifecycle

TEST_F(EngineTest, OutsideBuildAwakeAndOnEnableRunAtOnceAndStartPrecedesTheFirstUpdateOnce) {
    SceneObject* o = engine.CreateRoot("A");
    Rec(o, "a");
    EXPECT_EQ(Take(), (Journal{"a.Awake", "a.OnEnable"}));
    Step();
    EXPECT_EQ(Take(), (Journal{"a.Start", "a.Update"}));
    Step(2);
    EXPECT_EQ(Take(), (Journal{"a.Update", "a.Update"}));
}

TEST_F(EngineTest, BuildAndInstantiateDeferAwakeSoTheBuilderCanSetFieldsFirst) {
    SceneObject* root = engine.CreateRoot("Root");
    ProbeRecorder* built = nullptr;
    // No hook may run until the lambda returns. That is what lets value be 7 by the time Awake
    // copies it, although the component was added before the assignment.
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
    // The outer object wakes before the inner one, each with its Awake and OnEnable together. The
    // order follows creation, not which builder finished first.
    EXPECT_EQ(Take(), (Journal{"p.Awake", "p.OnEnable", "i.Awake", "i.OnEnable"}));
    EXPECT_EQ(spawned->GetComponent<ProbeRecorder>()->valueAtAwake, 3);
    EXPECT_EQ(spawned->Child(0)->GetComponent<ProbeRecorder>()->valueAtAwake, 4);

    // Start waits for the first frame, so the spawner may still set fields in between.
    Step();
    // All pending Starts come before the first Update of the frame, so no component updates while
    // another one made earlier is still waiting for its Start.
    EXPECT_EQ(Take(), (Journal{"b.Start", "p.Start", "i.Start", "b.Update", "p.Update", "i.Update"}));
}

TEST_F(EngineTest, InactiveObjectGetsAwakeAndStartOnlyOnceActivated) {
    SceneObject* o = engine.CreateRoot("A");
    // Deactivated before anything is added. Below, one component is added directly and one inside
    // a Build, since both ways must leave it asleep.
    o->SetActive(false);
    Rec(o, "a");
    engine.Build([&] { Rec(o, "b"); });
    Step(3);
    EXPECT_TRUE(Take().empty());

    o->SetActive(true);
    // Awake and OnEnable run as a pair per component, so "a" is already enabled before "b" wakes.
    // Code in an Awake cannot count on its later neighbours being awake.
    EXPECT_EQ(Take(), (Journal{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    Step();
    EXPECT_EQ(Take(), (Journal{"a.Start", "b.Start", "a.Update", "b.Update"}));
}

TEST_F(EngineTest, StartWaitsWhileTheObjectIsDeactivatedBeforeItsFirstFrame) {
    SceneObject* o = engine.CreateRoot("A");
    Rec(o, "a");
    o->SetActive(false);
    Step(2);
    // Two steps pass without a Start or an Update. Awake has happened, so OnDisable is due, but
    // the pending Start must be kept, not dropped or run while the object is off.
    EXPECT_EQ(Take(), (Journal{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    o->SetActive(true);
    Step();
    EXPECT_EQ(Take(), (Journal{"a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(EngineTest, AncestorActivationRunsEnableHooksDownTheActiveSubtreeOnly) {
    SceneObject* top = engine.CreateRoot("Top");
    SceneObject* mid = top->AddChild("Mid");
    SceneObject* off = mid->AddChild("Off");
    // Its own flag is off, apart from those of its ancestors. Later steps switch the top off and
    // on to show that both flags are needed for a hook to run.
    off->SetActive(false);
    Rec(mid, "m");
    Rec(off, "o");  // inactive itself: no hooks at all yet
    Step();
    Take();

    top->SetActive(false);
    EXPECT_EQ(Take(), (Journal{"m.OnDisable"}));
    Step();
    EXPECT_TRUE(Take().empty()) << "no Update while inactive";
    top->SetActive(false);  // no change, no hooks
    EXPECT_TRUE(Take().empty());

    // Activating a child under an inactive parent changes nothing in the hierarchy yet.
    off->SetActive(true);
    EXPECT_TRUE(Take().empty());
    top->SetActive(true);
    // "m" woke earlier and only gets OnEnable again. For "o" this is the first time its whole
    // chain is active, so it gets its Awake now.
    EXPECT_EQ(Take(), (Journal{"m.OnEnable", "o.Awake", "o.OnEnable"}));
}

TEST_F(EngineTest, HookThatFlipsItsObjectBackLeavesTheOtherComponentsConsistent) {
    SceneObject* o = engine.CreateRoot("A");
    o->SetActive(false);
    ProbeRecorder* first = Rec(o, "a");
    Rec(o, "b");
    // Switches the object off in the middle of the walk that is enabling its components. When the
    // walk reaches "b" the object is already off, so "b" must not be woken.
    first->onEnable = [&] { o->SetActive(false); };
    o->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"a.Awake", "a.OnEnable", "a.OnDisable"})) << "b stays asleep: the object is off";
    first->onEnable = nullptr;
    o->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"a.OnEnable", "b.Awake", "b.OnEnable"}));

    // The mirror case: switched back on while being switched off.
    first->onDisable = [&] {
        // Cleared first so the callback acts once. Left in place, it would switch the object back
        // on again at the plain SetActive(false) that ends the test.
        first->onDisable = nullptr;
        o->SetActive(true);
    };
    o->SetActive(false);
    EXPECT_EQ(Take(), (Journal{"a.OnDisable", "a.OnEnable"})) << "b is still on and was never switched off";
    EXPECT_TRUE(o->ActiveSelf());
    Step();
    // No frame has run before this, so both components still owe their Start, however often "a"
    // was switched on and off in between.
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
    p->SetActive(true);
    Journal seen = Take();
    // Sorted because the test is about each child being enabled exactly once, whatever order the
    // rearranged walk visits them in.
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
    // Runs while the parent's own switch-off is still under way, so c2 is reached twice: by this
    // call and by the walk down the tree. It must still get a single OnDisable.
    parent->onDisable = [&] { c2->SetActive(false); };
    p->SetActive(false);
    seen = Take();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "c2.OnDisable"), 1);
    EXPECT_EQ(seen.size(), 5u);  // p, c2, c3, c1 off, and c2's routine freed
    EXPECT_FALSE(s->IsRunning(h));
    parent->onDisable = nullptr;
    p->SetActive(true);
    seen = Take();
    // The callback cleared c2's own flag, so turning the parent back on must leave it off until it
    // is activated itself.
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
    // Re-enabling gives OnEnable and an Update but no second Start, since the component had its
    // Start in the first frame.
    EXPECT_EQ(Take(), (Journal{"a.OnEnable", "a.Update"}));

    // The same inside a Build: the component already lives, so its hooks are not deferred.
    engine.Build([&] { a->SetEnabled(false); });
    EXPECT_EQ(Take(), (Journal{"a.OnDisable"}));
    a->SetEnabled(true);
    EXPECT_EQ(Take(), (Journal{"a.OnEnable"}));
    o->SetActive(false);
    EXPECT_EQ(Take(), (Journal{"a.OnDisable"}));
}

TEST_F(EngineTest, ActivationFlippedDeepInATreeMidFrameMovesTheUpdateListAlong) {
    // first on the root, then mid and deep down one branch, late on another branch.
    SceneObject* root = engine.CreateRoot("Root");
    // Builds Root/A/B/C/D. B, the object that gets switched, carries no component itself, so the
    // change has to reach "mid" on C and "deep" on D through the tree.
    SceneObject* b = root->AddChild("A")->AddChild("B");
    SceneObject* c = b->AddChild("C");
    SceneObject* d = c->AddChild("D");
    ProbeRecorder* first = Rec(root, "first");
    Rec(c, "mid");
    ProbeRecorder* deep = Rec(d, "deep");
    ProbeRecorder* late = Rec(root->AddChild("E"), "late");
    Step();
    Take();

    // Switched off by an earlier Update: the later ones below it are skipped this frame.
    first->onUpdate = [&] {
        first->onUpdate = nullptr;
        b->SetActive(false);
    };
    Step();
    // "first" switches B off during its own update. The two components below B lose their turn in
    // this frame, while "late", on the other branch, keeps its turn.
    EXPECT_EQ(Take(), (Journal{"first.Update", "mid.OnDisable", "deep.OnDisable", "late.Update"}));
    // D's own flag stays on while an ancestor is off; only the combined state changes. This is
    // what lets it come back by itself when B does.
    EXPECT_TRUE(d->ActiveSelf());
    EXPECT_FALSE(d->ActiveInHierarchy());

    // Switched back on by a later Update: the earlier ones had their turn, they update next frame.
    late->onUpdate = [&] {
        late->onUpdate = nullptr;
        b->SetActive(true);
    };
    Step();
    EXPECT_EQ(Take(), (Journal{"first.Update", "late.Update", "mid.OnEnable", "deep.OnEnable"}));
    EXPECT_TRUE(d->ActiveInHierarchy());
    Step();
    // After being switched off and on, "mid" and "deep" are back between "first" and "late".
    // Update order follows creation and is not changed by reactivation.
    EXPECT_EQ(Take(), (Journal{"first.Update", "mid.Update", "deep.Update", "late.Update"}));

    // Off and on again before their turn: they still update this frame.
    first->onUpdate = [&] {
        first->onUpdate = nullptr;
        b->SetActive(false);
        b->SetActive(true);
    };
    Step();
    EXPECT_EQ(Take(), (Journal{"first.Update", "mid.OnDisable", "deep.OnDisable", "mid.OnEnable", "deep.OnEnable",
                               "mid.Update", "deep.Update", "late.Update"}));

    // A deep object switched off under a switched-off ancestor stays off when the ancestor
    // comes back; one made mid-frame deep in the tree waits for its Start.
    deep->onUpdate = [&] {
        deep->onUpdate = nullptr;
        b->SetActive(false);
        d->SetActive(false);
        b->SetActive(true);
        // Added in the middle of the frame, so it wakes at once but must not update yet. Its Start
        // comes in the next frame, ahead of all updates, and its Update comes last because it is
        // the newest.
        Rec(c->AddChild("Born"), "born");
    };
    Step();
    EXPECT_EQ(Take(), (Journal{"first.Update", "mid.Update", "deep.Update", "mid.OnDisable", "deep.OnDisable",
                               "mid.OnEnable", "born.Awake", "born.OnEnable", "late.Update"}));
    EXPECT_FALSE(d->ActiveInHierarchy());
    Step();
    EXPECT_EQ(Take(), (Journal{"born.Start", "first.Update", "mid.Update", "late.Update", "born.Update"}));
}

// Updates that flip activation and enabling anywhere in a deep tree, checked against what a
// walk of every component, reading each one's state up its parent chain at its turn, would run.
class FlipBody : public Component {
    ZT_COMPONENT(FlipBody)
public:
    std::function<void(FlipBody&)> onUpdate;
    // Tells the test's own model that Start has run. A body made during a frame is awake but has
    // no update due until then, and must not be counted as skipped.
    bool started = false;
    void Start() override { started = true; }
    void Update() override {
        if (auto fn = onUpdate) fn(*this);
    }
};

// Works out the active state from each object's own flag up to the top, without using
// ActiveInHierarchy. It is slow, but independent of the state it is compared with.
bool WalkActive(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->Parent())
        if (!p->ActiveSelf()) return false;
    return true;
}

TEST(EngineUpdateListTest, FlipsMidFrameRunExactlyTheUpdatesAWalkOfEveryComponentWould) {
    // The seed feeds both the engine and the test's own generator, so a failing run can be
    // repeated from the seed in the trace.
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Engine engine(seed);
        Random rng(seed);
        // The root stays at index 0. The random picks start at 1, so the root object is never
        // switched off and its body is never disabled.
        std::vector<SceneObject*> objects{engine.CreateRoot("Root")};
        std::vector<FlipBody*> bodies;  // creation order, which is update order
        // Keeps the first fault only, since later ones are often its consequences. Once it is set,
        // the frame loop ends.
        std::string fault;
        size_t cursor = 0;  // bodies before it had their turn this frame
        long updates = 0, flips = 0;

        auto runnable = [](const FlipBody& f) { return f.started && f.enabled() && WalkActive(f.gameObject()); };
        // Checks the gap before the body that is now updating. With cursor at 3 and body 6
        // updating, bodies 3, 4 and 5 must be off or not started. It has to run before this update
        // flips anything, or it would judge them by a state the engine had not seen.
        auto passOver = [&](size_t upTo) {  // the ones in between were skipped: they must have been off
            for (; cursor < upTo; ++cursor)
                if (runnable(*bodies[cursor]) && fault.empty())
                    fault = "skipped an active body at " + bodies[cursor]->gameObject().Path();
        };
        // Declared as std::function, not auto, because the body hands act itself to the children
        // it creates.
        std::function<void(FlipBody&)> act = [&](FlipBody& self) {
            const size_t me = static_cast<size_t>(std::find(bodies.begin(), bodies.end(), &self) - bodies.begin());
            if (me < cursor && fault.empty()) fault = "updated out of order";
            passOver(me);
            if (!runnable(self) && fault.empty()) fault = "updated while off: " + self.gameObject().Path();
            // Moved on before any flipping. An earlier body that this update switches on has index
            // below cursor, so it is neither demanded nor allowed until the next frame.
            cursor = me + 1;
            ++updates;
            // Of 100 rolls, 0 to 24 flip an object, 25 to 34 flip a component's enabled state, 35
            // to 37 add a child while there are fewer than 120 objects, and the rest change
            // nothing.
            const int roll = rng.Range(0, 100);
            SceneObject* o = objects[static_cast<size_t>(rng.Range(1, static_cast<int>(objects.size())))];
            if (roll < 25) {
                o->SetActive(!o->ActiveSelf());
                ++flips;
            } else if (roll < 35) {
                // The root's body stays on, so something keeps flipping.
                FlipBody* f = bodies[static_cast<size_t>(rng.Range(1, static_cast<int>(bodies.size())))];
                f->SetEnabled(!f->enabled());
            } else if (roll < 38 && objects.size() < 120) {
                SceneObject* kid = o->AddChild("k");
                objects.push_back(kid);
                FlipBody* f = kid->AddComponent<FlipBody>();
                f->onUpdate = act;
                bodies.push_back(f);
            }
            // Compares every object after each update, not just the flipped one, because a flip
            // near the top changes the combined state of the whole subtree below it.
            for (const SceneObject* each : objects)
                if (each->ActiveInHierarchy() != WalkActive(*each) && fault.empty())
                    fault = "stale active flag at " + each->Path();
        };
        // A chain eight deep with a branch at every level, a body on each object.
        SceneObject* spine = objects[0];
        // Eight levels of two objects plus the root make 17, so one flip high on the spine takes
        // many bodies along and one on a side branch takes a single body.
        for (int level = 0; level < 8; ++level) {
            objects.push_back(spine->AddChild("side"));
            spine = spine->AddChild("spine");
            objects.push_back(spine);
        }
        for (SceneObject* o : objects) {
            FlipBody* f = o->AddComponent<FlipBody>();
            f->onUpdate = act;
            bodies.push_back(f);
        }
        for (int frame = 0; frame < 400 && fault.empty(); ++frame) {
            cursor = 0;
            // Read before the step because act appends to bodies while the frame runs.
            const size_t before = bodies.size();  // ones made this frame are not started yet
            engine.Step(kDt);
            // Covers the tail: bodies after the last one that updated have had no successor to run
            // passOver for them.
            passOver(before);
        }
        EXPECT_EQ(fault, "");
        EXPECT_GT(updates, 500);  // the run did flip, mid-frame, all along
        EXPECT_GT(flips, 100);
    }
}

TEST_F(EngineTest, FrameRunsItsPhasesInOrder) {
    SceneObject* canvas = engine.CreateRoot("Canvas");
    SceneObject* c = canvas->AddChild("C");
    Rec(c, "c");
    SceneObject* doomed = canvas->AddChild("D");
    Rec(doomed, "d");
    ProbeSequencer* s = Seq(canvas->AddChild("S"));
    // The routine runs to its first wait at once and writes f0@0, which the Take before the step
    // discards. What remains is "done@1", marking the place of routines in the frame.
    s->StartRoutine(s->Frames(1));
    // Delay 0 puts the call in the first frame, and period 0 makes it a single call, so "repeat"
    // marks the timed calls.
    s->Repeat(0, 0, [&] { journal.push_back("repeat"); });
    SceneObject* tap = canvas->AddChild("Tap", {0, 0, 100, 100});
    Button* b = tap->AddComponent<Button>();
    b->actOnPress = true;
    b->listeners.push_back([&] { journal.push_back("input"); });
    engine.Post([&] { journal.push_back("queue"); });
    engine.AddEndOfFrameHook([&] { journal.push_back("hook"); });
    engine.input().PointerDown({50, 50});
    // Marked for removal before the frame starts, yet "d" still gets its Start and Update. Removal
    // comes after the timed calls and before the end-of-frame hook.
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
        // Adds the second hook on the first run only. Being added during frame 1, it first runs in
        // frame 2, which gives 2 calls over three frames against 3 for the first hook.
        if (n.first == 0) engine.AddEndOfFrameHook([&n] { ++n.second; });
        ++n.first;  // the hook is still running after the list grew
    });
    Step(3);
    EXPECT_EQ(n.first, 3);
    EXPECT_EQ(n.second, 2);  // from the frame after it was added
}

// ---------------------------------------------------------------- removal

TEST_F(EngineTest, DestroyWaitsForTheEndOfTheFrameAndTakesChildrenAlong) {
    SceneObject* canvas = engine.CreateRoot("Canvas");
    SceneObject* killer = canvas->AddChild("Killer");
    SceneObject* victim = canvas->AddChild("Victim");
    SceneObject* kid = victim->AddChild("Kid");
    ProbeRecorder* k = Rec(killer, "k");
    ProbeRecorder* v = Rec(victim, "v");
    Rec(kid, "kid")->logUpdates = false;
    Ref<SceneObject> victimRef = victim, kidRef = kid;
    Ref<ProbeRecorder> kidComp = kid->GetComponent<ProbeRecorder>();
    Ref<Component> vComp = v;
    // Quiet during the first frame, so the journal holds only what matters. The victim's log is
    // switched on again just before the frame that removes it.
    k->logUpdates = v->logUpdates = false;
    Step();
    Take();

    bool setDuringFrame = false;
    k->onUpdate = [&] {
        victim->Destroy();
        victim->Destroy();  // twice is once
        // Sampled inside the frame: a reference to the doomed object and one to its child's
        // component must both still be set after Destroy has been called.
        setDuringFrame = static_cast<bool>(victimRef) && static_cast<bool>(kidComp);
        EXPECT_TRUE(victim->IsDestroyed());
    };
    v->logUpdates = true;  // updates after the killer: it still runs this frame
    Step();
    k->onUpdate = nullptr;
    EXPECT_TRUE(setDuringFrame);
    Journal seen = Take();
    ASSERT_GE(seen.size(), 1u);
    EXPECT_EQ(seen.front(), "v.Update");
    // The order of the removal hooks among parent and child is left open, so they are compared as
    // a set. A set hides duplicates, which is why the total of 5 entries is checked as well.
    const std::set<std::string> hooks(seen.begin() + 1, seen.end());
    EXPECT_EQ(hooks, (std::set<std::string>{"v.OnDisable", "v.OnDestroy", "kid.OnDisable", "kid.OnDestroy"}));
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(kidRef);
    EXPECT_FALSE(kidComp);
    // A reference held through the base type Component has to clear just like one to the concrete
    // type.
    EXPECT_EQ(vComp.Get(), nullptr);
    EXPECT_EQ(canvas->ChildCount(), 1);
    EXPECT_EQ(canvas->Child(0), killer);
}

TEST_F(EngineTest, NeverAwokenComponentGetsNoOnDestroy) {
    SceneObject* o = engine.CreateRoot("A");
    o->SetActive(false);
    Rec(o, "a");
    o->Destroy();
    // There was no Awake and hence no OnEnable, so neither OnDisable nor OnDestroy is due: the
    // journal stays completely empty.
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(EngineTest, ButtonStaysAliveWhileItsOwnActionRemovesIt) {
    SceneObject* canvas = engine.CreateRoot("Canvas");
    SceneObject* o = canvas->AddChild("Close", {0, 0, 100, 100});
    auto* b = o->AddComponent<Button>();
    Ref<Button> ref = b;
    ProbeShop* shop = canvas->AddChild("Shop")->AddComponent<ProbeShop>();
    bool aliveAfterDestroy = false;
    b->listeners.push_back([&] {
        // Destroy is called by a listener stored inside the button being removed. The button, its
        // listener list and its bindings must stay valid until the press has run through, and are
        // gone only after the next Step.
        o->Destroy();
        aliveAfterDestroy = ref && ref->interactable && !ref->onClick.empty();
    });
    b->listeners.push_back([&] { journal.push_back(ref ? "second runs, button set" : "second runs, button gone"); });
    b->Bind(shop, "Open");

    // Pressed by a tool between frames, as the headless driver does.
    EXPECT_TRUE(engine.Press(*b));
    EXPECT_TRUE(aliveAfterDestroy);
    EXPECT_EQ(Take(), (Journal{"second runs, button set"}));
    EXPECT_EQ(shop->calls, (Journal{"Open"}));
    EXPECT_TRUE(ref);
    Step();
    EXPECT_FALSE(ref);
}

TEST_F(EngineTest, SceneLoadAskedForByAnActionOrAHookWaitsForTheEndOfTheNextFrame) {
    SceneObject* o = engine.CreateRoot("Menu", {0, 0, 720, 1280});
    auto* b = o->AddComponent<Button>();
    Ref<Button> ref = b;
    bool aliveAfterLoad = false;
    // Used for both loads in this test. It captures only the fixture pointer, so it can run after
    // the action or hook that asked for the load has returned.
    auto next = [this](Engine& e) { Rec(e.CreateRoot("NextRoot"), "n"); };
    b->listeners.push_back([&] {
        engine.LoadScene("Next", next);
        aliveAfterLoad = static_cast<bool>(ref);
    });
    b->listeners.push_back([&] { journal.push_back(ref ? "tail with button" : "tail without button"); });

    // Pressed between frames, as a tool does: the old scene stays until the frame's flush point.
    EXPECT_TRUE(engine.Press(*b));
    EXPECT_TRUE(aliveAfterLoad);
    EXPECT_EQ(Take(), (Journal{"tail with button"}));
    EXPECT_TRUE(ref);
    Step();
    EXPECT_EQ(engine.SceneName(), "Next");
    EXPECT_FALSE(ref);
    EXPECT_NE(engine.FindPath("NextRoot"), nullptr);
    EXPECT_EQ(engine.FindPath("Menu"), nullptr);
    // The new scene is built at the end of the frame, so its component wakes there but gets no
    // Start or Update until the next one.
    EXPECT_EQ(Take(), (Journal{"n.Awake", "n.OnEnable"}));

    // A hook asking for a scene while an object is switched on: the walk over its components ends first.
    SceneObject* root = engine.FindPath("NextRoot");
    root->SetActive(false);
    // Added while the root is inactive, so it wakes during the SetActive(true) below and asks for
    // the scene change from inside that walk.
    ProbeRecorder* added = Rec(root, "late");
    added->onEnable = [this, next] { engine.LoadScene("Again", next); };
    Take();
    root->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"n.OnEnable", "late.Awake", "late.OnEnable"}));
    EXPECT_EQ(engine.SceneName(), "Next");
    // Reads a component through the old root pointer, which is valid only because the load was put
    // off. After the next Step the old scene is gone and root must not be used.
    EXPECT_EQ(root->GetComponent<ProbeRecorder>()->tag, "n");
    Step();
    EXPECT_EQ(engine.SceneName(), "Again");
}

TEST_F(EngineTest, LoadSceneOutsideAFrameBuildsAtOnceAndInsideAFrameAtItsEnd) {
    Rec(engine.CreateRoot("Old"), "old");
    // Sets value on the component inside the builder and expects Awake to see 5, so a scene
    // builder defers hooks in the same way as Build.
    engine.LoadScene("First", [&](Engine& e) { Rec(e.CreateRoot("FirstRoot"), "f")->value = 5; });
    EXPECT_EQ(engine.SceneName(), "First");
    ASSERT_NE(engine.FindPath("FirstRoot"), nullptr);
    EXPECT_EQ(engine.FindPath("FirstRoot")->GetComponent<ProbeRecorder>()->valueAtAwake, 5);
    // The old scene is torn down completely before the new one wakes, so a hook in the new scene
    // cannot find objects of the old one.
    EXPECT_EQ(Take(), (Journal{"old.Awake", "old.OnEnable", "old.OnDisable", "old.OnDestroy", "f.Awake", "f.OnEnable"}));

    ProbeRecorder* f = engine.FindPath("FirstRoot")->GetComponent<ProbeRecorder>();
    f->logUpdates = false;
    f->onUpdate = [&] {
        // This builder runs at the end of the frame, after the onUpdate callback has returned, so
        // it must not refer to locals of that callback. It uses only the fixture.
        engine.LoadScene("Second", [&](Engine& e) { Rec(e.CreateRoot("SecondRoot"), "s"); });
        EXPECT_EQ(engine.SceneName(), "First");
        EXPECT_NE(engine.FindPath("FirstRoot"), nullptr);
    };
    Step();
    EXPECT_EQ(engine.SceneName(), "Second");
    EXPECT_EQ(engine.FindPath("FirstRoot"), nullptr);
    EXPECT_EQ(Take(), (Journal{"f.Start", "f.OnDisable", "f.OnDestroy", "s.Awake", "s.OnEnable"}));
}

// ---------------------------------------------------------------- routines

TEST_F(EngineTest, RoutineRunsAtOnceToItsFirstWaitAndNextFrameIsExactlyOneFrame) {
    ProbeSequencer* s = Seq(engine.CreateRoot("S"));
    // Four steps first, so the expected numbers start at 4 and a wait counted from frame 0 instead
    // of from the start frame would show.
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
    // The routine starts during the update of frame 7, before that frame's routines are resumed.
    // It must not be resumed in the same frame, so "done" is due at 8.
    EXPECT_EQ(Take(), (Journal{"f0@7"}));
    Step();
    EXPECT_EQ(Take(), (Journal{"done@8"}));
}

TEST(EngineTimingTest, WaitsEndOnTheExactFrame) {
    // frames is the wait divided by how far its clock moves per step. Game time moves by
    // timeScale/60, so 1 s at half speed takes 120 frames and 2 s at quarter speed takes 480. Real
    // time ignores the scale, so 3 s at double speed takes 180, and a wait goes on while the game
    // is paused.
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
        Journal journal;
        Engine engine;
        auto* s = engine.CreateRoot("S")->AddComponent<ProbeSequencer>(journal);
        engine.time().timeScale = k.timeScale;
        for (int i = 0; i < 7; ++i) engine.Step(kDt);  // not at time zero
        uint64_t started = 0;
        // Notes the frame in which the routine really starts: 7 when called between frames, 8 when
        // called from the next update.
        auto start = [&] {
            started = engine.time().frameCount;
            s->StartRoutine(k.realtime ? s->RealWait(k.seconds) : s->GameWait(k.seconds));
        };
        if (k.startInUpdate)
            s->onUpdate = [&] {
                s->onUpdate = nullptr;
                start();
            };
        else
            start();
        // The longest case needs 480 frames. The limit of 1000 makes a wait that never ends fail
        // the size check below instead of hanging the test.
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
    // Now the parent waits for the child, the child for the grandchild, and the grandchild on its
    // timer, so the stop below has to end a chain three deep.
    Step();
    Take();
    s->StopRoutine(h);
    EXPECT_FALSE(h);
    // The child is freed before the parent that awaits it. No c3 or p2 appears, so being stopped
    // must not look to the parent like the child finishing.
    EXPECT_EQ(Take(), (Journal{"freed:child", "freed:parent"}));
    Step(10);
    EXPECT_TRUE(Take().empty());
}

TEST_F(EngineTest, RoutineStopsByHandleFromOutsideOrFromInside) {
    ProbeSequencer* s = Seq(engine.CreateRoot("S"));
    RoutineHandle h = s->StartRoutine(s->Forever("loop"));
    // StopRoutine clears the handle passed to it, but a copy keeps its value. The copy therefore
    // has to find out through IsRunning that the routine has ended.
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
    // Both write at their start in frame 10. The first is freed as soon as it is stopped, without
    // waiting for a step, and the second goes on into frame 11.
    EXPECT_EQ(Take(), (Journal{"one@10", "two@10", "freed:one", "two@11"}));
}

TEST_F(EngineTest, RoutinesEndWhenTheirObjectOrAnAncestorIsDeactivatedOrRemoved) {
    SceneObject* top = engine.CreateRoot("Top");
    SceneObject* leaf = top->AddChild("Leaf");
    ProbeSequencer* s = Seq(leaf);
    RoutineHandle a = s->StartRoutine(s->Forever("a"));
    // Adds a nested routine next to a plain one, so deactivation has to end the child along with
    // its parent: three "freed" entries in all.
    RoutineHandle b = s->StartRoutine(s->Parent());
    Step();
    Take();

    top->SetActive(false);
    EXPECT_FALSE(s->IsRunning(a));
    EXPECT_FALSE(s->IsRunning(b));
    const Journal freed = Take();
    EXPECT_EQ(std::set<std::string>(freed.begin(), freed.end()),
              (std::set<std::string>{"freed:a", "freed:child", "freed:parent"}));
    top->SetActive(true);  // reactivation does not bring them back
    Step(5);
    EXPECT_TRUE(Take().empty());

    // Refused while inactive: empty handle, the body never runs, the frame is freed.
    leaf->SetActive(false);
    {
        LogCapture logs(engine);
        RoutineHandle refused = s->StartRoutine(s->Forever("refused"));
        EXPECT_FALSE(refused);
        EXPECT_FALSE(s->IsRunning(refused));
        EXPECT_EQ(logs.errors.size(), 1u);
    }
    // Not even "freed:refused" appears. The guard is created on the body's first line, so its
    // absence shows the body never began.
    EXPECT_TRUE(Take().empty());
    leaf->SetActive(true);

    s->StartRoutine(s->Forever("c"));
    leaf->Destroy();
    Step();  // resumes once more before the end-of-frame removal
    // Six steps have been taken, so the start writes c@6. The routine is resumed once more in
    // frame 7 and freed at its end together with the object.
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
    // "off" comes before "freed:switch": the frame must not be destroyed while its body is still
    // running, even though its object is already inactive. The later reactivation must not resume
    // it.
    EXPECT_EQ(Take(), (Journal{"on@1", "off@2", "freed:switch"}));
    s->gameObject().SetActive(true);
    Step(2);
    EXPECT_TRUE(Take().empty());
}

// ---------------------------------------------------------------- repeating calls

TEST(EngineRepeatTest, FirstDelayAndPeriodAreExactInFrames) {
    // The first delay counts from the moment of the call. With 1 s it falls on frame 60 when armed
    // before the first frame and on 61 when armed in frame 1. A delay of 0 fires in frame 1
    // itself, and 0.25 s is 15 frames, giving 16, then one every 6 frames.
    struct Case {
        const char* what;
        float firstDelay, every;
        bool fromStart;  // called in Start (frame 1) rather than before the first frame
        std::vector<uint64_t> frames;
    } cases[] = {
        {"1, 1 before the first frame", 1, 1, false, {60, 120, 180}},
        {"1, 1 from Start", 1, 1, true, {61, 121, 181}},
        {"0, 0.5 from Start", 0, 0.5f, true, {1, 31, 61, 91}},
        {"0.25, 0.1 from Start", 0.25f, 0.1f, true, {16, 22, 28, 34}},
        {"0.5 once", 0.5f, 0, true, {31}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Journal unused;
        Engine engine;
        auto* r = engine.CreateRoot("R")->AddComponent<ProbeRecorder>(unused, "r");
        std::vector<uint64_t> fired;
        auto arm = [&] {
            r->Repeat(k.firstDelay, k.every, [&] {
                // Keeps as many firings as the case lists, because the repeating cases go on
                // firing through all 400 frames.
                if (fired.size() < k.frames.size()) fired.push_back(engine.time().frameCount);
            });
        };
        if (k.fromStart)
            r->onUpdate = [&] {
                r->onUpdate = nullptr;
                arm();  // Update of frame 1, same frame as Start
            };
        else
            arm();
        for (int i = 0; i < 400; ++i) engine.Step(kDt);
        EXPECT_EQ(fired, k.frames);
    }
}

TEST_F(EngineTest, RepeatingCallsCancelAndEndWithTheirComponent) {
    SceneObject* o = engine.CreateRoot("R");
    ProbeRecorder* r = Rec(o, "r");
    int a = 0, self = 0, owned = 0, inactive = 0;
    const int idA = r->Repeat(0, 0.1f, [&] { ++a; });
    int idSelf = 0;
    // Captures idSelf by reference, since the id is known only once Repeat has returned. The call
    // runs later, in a Step, and by its second run the variable holds the right id.
    idSelf = r->Repeat(0, 0.1f, [&] {
        if (++self == 2) r->CancelRepeat(idSelf);
    });
    ProbeRecorder* other = Rec(o->AddChild("Child"), "c");
    other->Repeat(0, 1.0f / 60, [&] { ++owned; });
    // The due times 0, 0.1 and 0.2 s are reached in frames 1, 6 and 12. The periods are counted
    // from the due time, not from the frame that ran the call; otherwise the second would fall on
    // frame 7.
    Step(13);  // fires at frames 1, 6, 12
    EXPECT_EQ(a, 3);
    EXPECT_EQ(self, 2);
    r->CancelRepeat(idA);
    Step(20);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(self, 2);

    // Deactivation does not stop a repeating call; removal does.
    o->SetActive(false);
    // Armed while the object is off. Unlike StartRoutine, which refuses on an inactive object, a
    // repeating call is accepted and runs.
    r->Repeat(0, 1.0f / 60, [&] { ++inactive; });
    const int before = owned;
    Step(5);
    EXPECT_EQ(owned, before + 5);
    EXPECT_EQ(inactive, 5);
    o->SetActive(true);
    o->Destroy();
    Step();  // the removal frame still runs what is due before the flush
    const int atRemoval = owned;
    Step(10);
    EXPECT_EQ(owned, atRemoval);
    // Five calls while inactive and one in the removal frame, before the object is taken away.
    // None of the ten frames after that adds another.
    EXPECT_EQ(inactive, 6);
}

// ---------------------------------------------------------------- input

class EngineInputTest : public EngineTest {
protected:
    SceneObject* canvas = nullptr;
    void SetUp() override { canvas = engine.CreateRoot("Canvas"); }
    // The listener copies the name, so the journal tells which button acted and does not depend on
    // the caller's string.
    Button* MakeButton(SceneObject* parent, const std::string& name, RectF r) {
        SceneObject* o = parent->AddChild(name, r);
        auto* b = o->AddComponent<Button>();
        b->listeners.push_back([this, name] { journal.push_back(name); });
        return b;
    }
    // The engine handles pointer events during a frame, so each helper steps once; without the
    // step nothing would have happened yet.
    void Down(Vec2 p) {
        engine.input().PointerDown(p);
        Step();
    }
    void Up(Vec2 p) {
        engine.input().PointerUp(p);
        Step();
    }
    // Press and release fall in separate frames. The result also contains anything left in the
    // journal from before, so tests empty it first.
    Journal Tap(Vec2 p) {
        Down(p);
        Up(p);
        return Take();
    }
};

TEST_F(EngineInputTest, ButtonActsOnReleaseInsideItAndTapAreaOnPress) {
    MakeButton(canvas, "Ok", {100, 100, 200, 100});
    Down({150, 150});
    EXPECT_TRUE(Take().empty());
    // The button covers x from 100 up to but not including 300, and y from 100 up to 200. (299,
    // 199) is therefore still inside, and x = 300 below is the first column outside.
    Up({299, 199});
    EXPECT_EQ(Take(), (Journal{"Ok"}));

    Down({150, 150});
    Up({300, 150});  // just outside the right edge
    EXPECT_TRUE(Take().empty());
    Down({50, 50});
    Up({150, 150});  // pressed elsewhere
    EXPECT_TRUE(Take().empty());
    Up({150, 150});  // a release with no press
    EXPECT_TRUE(Take().empty());

    Button* tap = MakeButton(canvas, "TapArea", {0, 400, 720, 400});
    tap->actOnPress = true;
    Down({360, 600});
    EXPECT_EQ(Take(), (Journal{"TapArea"}));
    // A button that acted on the press must not act a second time on the release.
    Up({360, 600});
    EXPECT_TRUE(Take().empty());
}

TEST_F(EngineInputTest, TopmostTakesThePress) {
    Button* under = MakeButton(canvas, "Under", {0, 0, 400, 400});
    // Covers the whole canvas but has no component to catch presses, so a tap beside "Over" still
    // reaches "Under" beneath it.
    SceneObject* group = canvas->AddChild("Window", {0, 0, 720, 1280});
    MakeButton(group, "Over", {200, 200, 400, 400});
    // A child's image belongs to its button: pressing the label presses the button.
    under->gameObject().AddChild("Label", {10, 10, 50, 50})->AddComponent<Image>();
    EXPECT_EQ(Tap({100, 100}), (Journal{"Under"}));
    EXPECT_EQ(Tap({20, 20}), (Journal{"Under"}));
    EXPECT_EQ(Tap({300, 300}), (Journal{"Over"}));
    EXPECT_EQ(Tap({500, 500}), (Journal{"Over"}));
    EXPECT_EQ(engine.HitTest({300, 300}), group->Child(0)->GetComponent<Button>());

    // An image drawn later blocks what is under it; one without raycastTarget does not.
    SceneObject* shade = canvas->AddChild("Shade", {250, 250, 100, 100});
    // The shade has an image but no button on itself or above it. It takes the hit, so the press
    // does nothing and HitTest returns null instead of looking further down.
    Image* img = shade->AddComponent<Image>();
    EXPECT_TRUE(Tap({300, 300}).empty());
    EXPECT_EQ(engine.HitTest({300, 300}), nullptr);
    img->raycastTarget = false;
    EXPECT_EQ(Tap({300, 300}), (Journal{"Over"}));
    // A text is not a target unless asked.
    Text* t = shade->AddComponent<Text>();
    EXPECT_EQ(Tap({300, 300}), (Journal{"Over"}));
    t->raycastTarget = true;
    EXPECT_TRUE(Tap({300, 300}).empty());
    shade->SetActive(false);
    EXPECT_EQ(Tap({300, 300}), (Journal{"Over"}));

    // Brought to the front, the earlier button wins the overlap.
    under->gameObject().SetAsLastSibling();
    // Last in sibling order means on top, so "Under" now wins at a point also covered by the
    // window's button.
    EXPECT_EQ(Tap({300, 300}), (Journal{"Under"}));
}

TEST_F(EngineInputTest, RefusedPressesDoNothing) {
    Button* b = MakeButton(canvas, "B", {0, 0, 100, 100});
    EXPECT_EQ(Tap({50, 50}), (Journal{"B"}));

    b->interactable = false;
    EXPECT_TRUE(Tap({50, 50}).empty());
    b->interactable = true;

    b->SetEnabled(false);
    EXPECT_TRUE(Tap({50, 50}).empty());
    b->SetEnabled(true);

    // The group sits on the canvas, the button's parent, so its setting has to reach controls
    // below it and not just its own object.
    auto* g = canvas->AddComponent<CanvasGroup>();
    g->interactable = false;
    EXPECT_TRUE(Tap({50, 50}).empty());
    g->interactable = true;
    EXPECT_EQ(Tap({50, 50}), (Journal{"B"}));

    // A button turned non-interactable between press and release does not act.
    Down({50, 50});
    // The press was accepted, so the state has to be looked at again on release and not only when
    // the pointer went down.
    b->interactable = false;
    Up({50, 50});
    EXPECT_TRUE(Take().empty());
    b->interactable = true;

    // A non-blocking group lets presses through to what is under it.
    MakeButton(canvas, "Lower", {0, 200, 100, 100});
    SceneObject* overlay = canvas->AddChild("Overlay", {0, 200, 100, 100});
    overlay->AddComponent<Image>();
    EXPECT_TRUE(Tap({50, 250}).empty());
    // The overlay's image is still a raycast target; the group on the same object overrides that
    // and lets the press fall through to "Lower".
    overlay->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(Tap({50, 250}), (Journal{"Lower"}));
}

TEST_F(EngineInputTest, LastPointerPositionFollowsPressesTakenByTheEngine) {
    auto at = [this] { return engine.input().LastPointerPosition(); };
    EXPECT_EQ(at(), (Vec2{360, 640}));  // nothing pressed yet: the canvas centre
    Button* tapArea = MakeButton(canvas, "TapArea", {0, 0, 720, 400});
    tapArea->actOnPress = true;
    // The position is there for the action that the press itself runs.
    Vec2 seenByAction{};
    // Records the position from within the action, to show it is stored before the button's
    // listeners run and not after them.
    tapArea->listeners.push_back([&] { seenByAction = at(); });

    engine.input().PointerDown({30, 70});
    EXPECT_EQ(at(), (Vec2{360, 640}));  // reported but not yet taken
    Step();
    EXPECT_EQ(at(), (Vec2{30, 70}));
    EXPECT_EQ(seenByAction, (Vec2{30, 70}));
    Up({500, 90});  // a release does not move it
    EXPECT_EQ(at(), (Vec2{30, 70}));
    Down({600, 1200});  // over nothing: still a touch
    EXPECT_EQ(at(), (Vec2{600, 1200}));

    // A driven press lands in the middle of the button, in canvas units.
    SceneObject* panel = canvas->AddChild("Panel", {100, 500, 400, 400});
    Button* ok = MakeButton(panel, "Ok", {20, 40, 100, 60});
    ASSERT_TRUE(engine.Press(*ok));
    // The panel starts at (100, 500) and the button at (20, 40) inside it, with half its size
    // being (50, 30). The sum is (170, 570), so the position is relative to the canvas and not to
    // the panel.
    EXPECT_EQ(at(), (Vec2{170, 570}));
    // A refused press is no touch.
    ok->interactable = false;
    EXPECT_FALSE(engine.Press(*ok));
    EXPECT_EQ(at(), (Vec2{170, 570}));
    Take();
}

TEST_F(EngineInputTest, PressRefusesWhatAPlayerCouldNotPress) {
    struct Case {
        const char* what;
        std::function<void(Button&, SceneObject& parent)> spoil;
    } cases[] = {
        {"inactive object", [](Button& b, SceneObject&) { b.gameObject().SetActive(false); }},
        {"inactive parent", [](Button&, SceneObject& p) { p.SetActive(false); }},
        {"not interactable", [](Button& b, SceneObject&) { b.interactable = false; }},
        {"component disabled", [](Button& b, SceneObject&) { b.SetEnabled(false); }},
        {"group not interactable", [](Button&, SceneObject& p) { p.AddComponent<CanvasGroup>()->interactable = false; }},
        {"being removed", [](Button& b, SceneObject&) { b.gameObject().Destroy(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case builds its own parent and removes it afterwards, so a spoiled parent or an
        // added group cannot affect the next case.
        SceneObject* parent = canvas->AddChild(std::string("P ") + k.what);
        Button* b = MakeButton(parent, k.what, {0, 0, 10, 10});
        // Pressing successfully first shows the button was in order, so the refusal further down
        // can only come from what spoil changed.
        EXPECT_TRUE(engine.Press(*b));
        EXPECT_EQ(Take(), (Journal{k.what}));
        k.spoil(*b, *parent);
        EXPECT_FALSE(engine.Press(*b));
        EXPECT_TRUE(Take().empty());
        parent->Destroy();
        Step();
    }
}

// ---------------------------------------------------------------- bindings and lookup

TEST_F(EngineTest, ButtonBindingRunsTheNamedOperationWithItsArgument) {
    SceneObject* canvas = engine.CreateRoot("Canvas");
    ProbeShop* shop = canvas->AddChild("Shop")->AddComponent<ProbeShop>();
    Button* b = canvas->AddChild("Buy", {0, 0, 100, 100})->AddComponent<Button>();
    b->Bind(shop, "Open");
    b->Bind(shop, "Buy", 3);
    b->Bind(shop, "Scale", 2.5f);
    b->Bind(shop, "Named", "Skins");
    b->Bind(shop, "Named", std::string("Rivals"));
    b->Bind(shop, "Toggle", true);
    b->listeners.push_back([&] { journal.push_back("listener"); });
    // Listeners are held apart from onClick, so the count covers the six bindings and not the
    // lambda.
    ASSERT_EQ(b->onClick.size(), 6u);
    // C++ converts a const char* to bool by a built-in conversion, which ranks ahead of building a
    // std::string. A variant that can hold both may therefore store a literal as true, and the
    // operation would get the wrong kind of argument.
    EXPECT_TRUE(std::holds_alternative<std::string>(b->onClick[3].arg)) << "a text literal binds as text";

    EXPECT_TRUE(engine.Press(*b));
    EXPECT_EQ(shop->calls, (Journal{"Open", "Buy 3", "Scale 2.5", "Named Skins", "Named Rivals", "Toggle on"}));
    EXPECT_EQ(Take(), (Journal{"listener"}));

    const TypeInfo* info = TypeRegistry::Instance().Find("ProbeShop");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name, "ProbeShop");
    const std::map<std::string, OperationInfo::ArgType> ops{
        {"Open", OperationInfo::ArgType::None},   {"Buy", OperationInfo::ArgType::Int},
        {"Scale", OperationInfo::ArgType::Float}, {"Named", OperationInfo::ArgType::String},
        {"Toggle", OperationInfo::ArgType::Bool},
    };
    // Equal size together with each name being found makes this an exact match: an extra operation
    // fails here, a missing one in the loop.
    EXPECT_EQ(info->operations.size(), ops.size());
    for (const auto& [name, type] : ops) {
        auto it = info->operations.find(name);
        ASSERT_NE(it, info->operations.end()) << name;
        EXPECT_EQ(it->second.argType, type) << name;
    }

    // Unknown operation or a removed target: refused, nothing runs.
    shop->calls.clear();
    LogCapture logs(engine);
    EXPECT_FALSE(TypeRegistry::Instance().Invoke(Binding{shop, "Sell", {}}));
    EXPECT_EQ(logs.errors.size(), 1u);
    // Built while the shop still exists, so the call after its removal shows that a binding
    // notices its target is gone instead of following an old pointer.
    Binding later{shop, "Buy", 1};
    shop->gameObject().Destroy();
    Step();
    EXPECT_FALSE(TypeRegistry::Instance().Invoke(later));
    EXPECT_TRUE(engine.Press(*b));  // the bindings have nothing left to call; listeners still run
    EXPECT_EQ(Take(), (Journal{"listener"}));
}

TEST_F(EngineTest, RegisteredFieldsAreReachableByName) {
    SceneObject* canvas = engine.CreateRoot("Canvas");
    ProbeShop* shop = canvas->AddChild("Shop")->AddComponent<ProbeShop>();
    SceneObject* window = canvas->AddChild("Window");
    SceneObject* helperObj = canvas->AddChild("Helper");
    shop->target = window;
    shop->helper = Rec(helperObj, "h");
    // The empty slot in the middle must keep its place: the count stays 3 and the helper object
    // stays at index 2, so an editor of the list sees the true positions.
    shop->items = {window, nullptr, helperObj};

    const TypeInfo* info = TypeRegistry::Instance().Find("ProbeShop");
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->fields.size(), 3u);
    const FieldInfo& target = info->fields.at("target");
    const FieldInfo& helper = info->fields.at("helper");
    const FieldInfo& items = info->fields.at("items");
    // A single reference reports a count of 1 and is read at index 0. Any index outside the count
    // gives null, including negative ones for lists.
    EXPECT_EQ(target.count(*shop), 1);
    EXPECT_EQ(target.object(*shop, 0), window);
    EXPECT_EQ(target.object(*shop, 1), nullptr);
    EXPECT_EQ(helper.object(*shop, 0), helperObj) << "a component field names its object";
    EXPECT_EQ(items.count(*shop), 3);
    EXPECT_EQ(items.object(*shop, 0), window);
    EXPECT_EQ(items.object(*shop, 1), nullptr);
    EXPECT_EQ(items.object(*shop, 2), helperObj);
    EXPECT_EQ(items.object(*shop, 3), nullptr);
    EXPECT_EQ(items.object(*shop, -1), nullptr);

    window->Destroy();
    helperObj->Destroy();
    Step();
    // The fields were never cleared by hand. They read as null because the references inside them
    // emptied when the objects were removed.
    EXPECT_EQ(target.object(*shop, 0), nullptr);
    EXPECT_EQ(helper.object(*shop, 0), nullptr);
    EXPECT_EQ(items.object(*shop, 2), nullptr);
    EXPECT_EQ(TypeRegistry::Instance().Find("NoSuchType"), nullptr);
}

TEST_F(EngineTest, FindComponentReturnsTheNewestLiveOne) {
    SceneObject* a = engine.CreateRoot("A");
    SceneObject* b = engine.CreateRoot("B");
    ProbeShop* first = a->AddComponent<ProbeShop>();
    b->AddComponent<ProbeOther>();
    ProbeShop* second = b->AddComponent<ProbeShop>();
    EXPECT_EQ(engine.FindComponentByType("ProbeShop"), second);
    EXPECT_EQ(engine.Find<ProbeShop>(), second);
    EXPECT_EQ(engine.FindComponentByType("ProbeOther"), b->GetComponent<ProbeOther>());

    b->Destroy();  // going away already counts as gone
    // Checked before the Step, while b still exists in memory. The search has to pass over a
    // component on an object marked for removal and fall back to the older one.
    EXPECT_EQ(engine.FindComponentByType("ProbeShop"), first);
    EXPECT_EQ(engine.Find<ProbeShop>(), first);
    Step();
    EXPECT_EQ(engine.FindComponentByType("ProbeShop"), first);
    EXPECT_EQ(engine.FindComponentByType("ProbeOther"), nullptr);
    a->Destroy();
    Step();
    EXPECT_EQ(engine.FindComponentByType("ProbeShop"), nullptr);
    EXPECT_EQ(engine.Find<ProbeShop>(), nullptr);
}

TEST(BindArgTest, DescribesArgumentsAsText) {
    // Floats drop trailing zeros, so 1.0f reads "1", the same as the integer would. Text is put in
    // quotes, and no argument gives an empty string.
    const std::pair<BindArg, std::string> cases[] = {
        {BindArg{}, ""},          {BindArg{3}, "3"},           {BindArg{-12}, "-12"},
        {BindArg{2.5f}, "2.5"},   {BindArg{1.0f}, "1"},        {BindArg{0.0f}, "0"},
        {BindArg{-0.25f}, "-0.25"}, {BindArg{100.0f}, "100"},  {BindArg{std::string("Shop")}, "\"Shop\""},
        {BindArg{true}, "true"},  {BindArg{false}, "false"},
    };
    for (const auto& [arg, text] : cases) EXPECT_EQ(DescribeArg(arg), text);
}

TEST_F(EngineTest, DrawListFollowsTreeOrderFillAndFades) {
    SceneObject* canvas = engine.CreateRoot("Canvas");
    SceneObject* panel = canvas->AddChild("Panel", {10, 10, 100, 50});
    panel->AddComponent<Image>()->color = Color(200, 0, 0);
    Text* label = panel->AddChild("Label", {5, 5, 90, 40})->AddComponent<Text>();
    label->text = "Gold";
    auto bar = [&](const char* name, RectF r, Image::Fill fill, float amount) {
        Image* img = canvas->AddChild(name, r)->AddComponent<Image>();
        img->fillMethod = fill;
        img->fillAmount = amount;
        return img;
    };
    bar("Wide", {0, 100, 200, 20}, Image::Fill::Horizontal, 0.5f);
    bar("Tall", {0, 200, 40, 100}, Image::Fill::Vertical, 0.25f);
    // A fill amount that is not a number must draw nothing, whereas 3.0 on the next bar counts as
    // full.
    bar("Nan", {0, 400, 40, 100}, Image::Fill::Horizontal, NAN);
    bar("Over", {0, 500, 40, 10}, Image::Fill::Horizontal, 3.0f);
    SceneObject* hidden = canvas->AddChild("Hidden", {0, 0, 50, 50});
    hidden->AddComponent<Image>();
    hidden->SetActive(false);
    SceneObject* faded = canvas->AddChild("Faded", {0, 600, 50, 50});
    faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
    faded->AddComponent<Image>()->color = Color(0, 0, 255, 200);
    SceneObject* gone = canvas->AddChild("Gone", {0, 700, 50, 50});
    // Alpha 0 on the parent hides the child's image too, although the child has no group of its
    // own.
    gone->AddComponent<CanvasGroup>()->alpha = 0;
    gone->AddChild("Inside", {0, 0, 10, 10})->AddComponent<Image>();

    DrawList out;
    engine.BuildDrawList(out);
    const auto& cmds = out.Commands();
    // Panel, its label, Wide, Tall, Over and Faded. The not-a-number bar, the inactive object and
    // the child under the invisible group add no command, so the indexes below follow from tree
    // order.
    ASSERT_EQ(cmds.size(), 6u);
    // Exact comparison works because the values used are whole numbers, and their halves and
    // quarters have exact float forms.
    auto same = [](RectF a, RectF b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; };
    EXPECT_TRUE(same(cmds[0].rect, {10, 10, 100, 50}));
    EXPECT_EQ(cmds[0].color, Color(200, 0, 0));
    EXPECT_EQ(cmds[1].kind, DrawCmd::Kind::Text);
    EXPECT_EQ(cmds[1].text, "Gold");
    EXPECT_TRUE(same(cmds[1].rect, {15, 15, 90, 40})) << "children sit inside their parent";
    EXPECT_TRUE(same(cmds[2].rect, {0, 100, 100, 20}));
    EXPECT_TRUE(same(cmds[3].rect, {0, 275, 40, 25})) << "a vertical fill rises from the bottom";
    EXPECT_TRUE(same(cmds[4].rect, {0, 500, 40, 10}));
    // The colour's own alpha of 200 is multiplied by the group's 0.5, giving 100; the group does
    // not replace it.
    EXPECT_EQ(cmds[5].color, Color(0, 0, 255, 100));
}

TEST(ColorTest, AlphaScalesAndSaturates) {
    const Color c(10, 20, 30, 200);
    // The factor behaves as if limited to 0..1: 0.5 turns 200 into 100, while 2 and infinity leave
    // 200 and do not reach 400 or wrap round. Negative values and NAN give 0.
    const std::pair<float, uint8_t> cases[] = {
        {1.0f, 200}, {0.5f, 100}, {0.0f, 0}, {2.0f, 200}, {-1.0f, 0}, {NAN, 0}, {INFINITY, 200},
    };
    for (const auto& [alpha, want] : cases) {
        const Color out = c.WithAlpha(alpha);
        EXPECT_EQ(out.a, want) << alpha;
        EXPECT_EQ(out.r, 10);
    }
}

// ---------------------------------------------------------------- random, queue, animator

TEST(RandomTest, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const uint64_t x = a.NextU64();
        EXPECT_EQ(x, b.NextU64());
        // Two different seeds may agree on a single draw by chance, so one difference in a hundred
        // is enough.
        differs |= x != c.NextU64();
    }
    EXPECT_TRUE(differs);
    // Both generators have already produced a hundred numbers. Seeding has to start the sequence
    // afresh for the integer and the float overload alike.
    a.Seed(7);
    b.Seed(7);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
        EXPECT_EQ(a.Range(0.0f, 1.0f), b.Range(0.0f, 1.0f));
    }
    Engine e1(99), e2(99);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(e1.random().NextU64(), e2.random().NextU64());
}

TEST(RandomTest, FloatRangeStaysWithinInclusiveBounds) {
    // Includes equal bounds, bounds in reverse order and the full float range, whose width of
    // twice FLT_MAX overflows a float if computed as hi - lo.
    const std::pair<float, float> ranges[] = {
        {0, 1}, {-1, 1}, {0.1f, 0.3f}, {-0.7f, -0.2f}, {1e6f, 1e6f + 1}, {5, 5}, {3, -3}, {-FLT_MAX, FLT_MAX},
    };
    Random r(3);
    for (const auto& [lo, hi] : ranges) {
        SCOPED_TRACE(std::to_string(lo) + ".." + std::to_string(hi));
        const float mn = std::min(lo, hi), mx = std::max(lo, hi);
        // Started at the opposite ends, so the first draw replaces both.
        float seenMin = mx, seenMax = mn;
        for (int i = 0; i < 20000; ++i) {
            const float v = r.Range(lo, hi);
            ASSERT_GE(v, mn);
            ASSERT_LE(v, mx);
            seenMin = std::min(seenMin, v);
            seenMax = std::max(seenMax, v);
        }
        // Spread over the range, not stuck at an end.
        EXPECT_LE(seenMin, mn + (mx / 2 - mn / 2) * 0.01f);
        // Halving each bound before subtracting keeps the width finite for the full float range.
        // The slack is one hundredth of half the width, so in 0..1 the largest of 20000 draws has
        // to reach 0.995.
        EXPECT_GE(seenMax, mx - (mx / 2 - mn / 2) * 0.01f);
        if (mn != mx) {
            EXPECT_LT(seenMin, seenMax);
        }
    }
}

TEST(RandomTest, IntRangeExcludesItsMaximum) {
    Random r(5);
    std::map<int, int> counts;
    // The four values 3 to 6 should each come up about 1000 times. The bound of 800 below allows
    // for chance but catches a lopsided spread.
    for (int i = 0; i < 4000; ++i) counts[r.Range(3, 7)]++;
    EXPECT_EQ(counts.size(), 4u);
    EXPECT_EQ(counts.begin()->first, 3);
    EXPECT_EQ(counts.rbegin()->first, 6);
    for (const auto& [v, n] : counts) EXPECT_GT(n, 800) << v;

    EXPECT_EQ(r.Range(4, 4), 4);
    // With the maximum below the minimum the first argument comes back. This differs from the
    // float overload, which accepts its bounds in either order.
    EXPECT_EQ(r.Range(9, 2), 9);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range does not fit in an int, so computing max - min in int would
        // overflow.
        const int v = r.Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        const int w = r.Range(-2, 0);
        EXPECT_TRUE(w == -2 || w == -1) << w;
    }
}

TEST_F(EngineTest, PostedWorkRunsOnTheNextStepOnTheSteppingThread) {
    std::vector<std::thread::id> ranOn;
    Journal order;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            engine.Post([&, i] {
                ranOn.push_back(std::this_thread::get_id());
                order.push_back("job" + std::to_string(i));
                // Work posted from inside a job waits for the following step. If it ran in the
                // same one, a job that posts itself again would never let the frame go on.
                if (i == 2) engine.Post([&] { order.push_back("follow-up"); });
            });
    });
    // Joined before stepping, so all three jobs are queued by then and their order can be compared
    // exactly.
    worker.join();
    EXPECT_TRUE(order.empty());
    Step();
    EXPECT_EQ(order, (Journal{"job0", "job1", "job2"}));
    ASSERT_EQ(ranOn.size(), 3u);
    for (auto id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
    Step();
    EXPECT_EQ(order.back(), "follow-up");
    Step();
    // Three jobs and one follow-up: each ran once, and the extra step did not run any of them
    // again.
    EXPECT_EQ(order.size(), 4u);
}

TEST_F(EngineTest, AnimatorPlaysKnownStatesOnly) {
    auto* anim = engine.CreateRoot("Cat")->AddComponent<Animator>();
    anim->AddState("Idle");
    anim->AddState("Run");
    int entered = 0;
    anim->OnStateEnter("Run", [&] { ++entered; });
    // Records the state name from inside the behaviour, to show that the current state has already
    // changed when the behaviours run.
    anim->OnStateEnter("Run", [&] { journal.push_back("run entered as " + anim->CurrentState()); });

    anim->Play("Idle");
    EXPECT_EQ(anim->CurrentState(), "Idle");
    Step(30);
    // Thirty steps of 1/60 s add up to half a second. The sum is rounded at each step, hence a
    // tolerance and not an exact match.
    EXPECT_NEAR(anim->StateTime(), 0.5f, 1e-4f);
    anim->Play("Run");
    EXPECT_EQ(anim->CurrentState(), "Run");
    EXPECT_EQ(anim->StateTime(), 0.0f);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(Take(), (Journal{"run entered as Run"}));
    anim->Play("Run");  // entering again runs the behaviours again
    EXPECT_EQ(entered, 2);

    {
        LogCapture logs(engine);
        anim->Play("Fly");
        EXPECT_EQ(logs.errors.size(), 1u);
    }
    // An unknown state logs one error and leaves everything else alone: the old state goes on and
    // its behaviours do not run again.
    EXPECT_EQ(anim->CurrentState(), "Run");
    EXPECT_EQ(entered, 2);

    // Parameters that were never set read as false and 0.
    EXPECT_FALSE(anim->GetBool("grounded"));
    EXPECT_EQ(anim->GetFloat("speed"), 0.0f);
    anim->SetBool("grounded", true);
    anim->SetFloat("speed", 1.5f);
    EXPECT_TRUE(anim->GetBool("grounded"));
    EXPECT_EQ(anim->GetFloat("speed"), 1.5f);
    anim->SetBool("grounded", false);
    EXPECT_FALSE(anim->GetBool("grounded"));
}

// ---------------------------------------------------------------- churn

// A scene that rearranges itself at random from every place game code runs (updates, hooks,
// routines, repeating calls, button actions), while each component's hooks are checked
// against the lifecycle rules. Under the sanitizers this also shows nothing is used after it
// was freed.
class ChurnBody;

// Shared by all bodies of one run. Act makes one random change, the engine answers with hooks on
// ChurnBody, and those hooks record what happened and may call Act again. The world must outlive
// the engine, because teardown still writes to the records.
struct ChurnWorld {
    struct Record {
        std::string events;  // A wake, E enable, D disable, S start, U update, X destroy
        // Maintained by the hooks alone, not read from the engine, so they can be compared with
        // what the engine reports.
        bool enabled = false, started = false, destroyed = false;
    };
    Engine* engine = nullptr;
    Random rng{1};
    // Keyed by id and not by pointer, so a record survives its component and can still be examined
    // once the engine is gone.
    std::map<int, Record> records;
    std::vector<Ref<SceneObject>> objects;
    std::vector<Ref<ChurnBody>> bodies;
    std::vector<std::pair<Ref<ChurnBody>, RoutineHandle>> handles;
    std::vector<int> repeats;
    int nextId = 1;
    // How many Act calls are nested at present, since an action can set off hooks that act in
    // turn.
    int depth = 0;
    int routineResumes = 0, repeatCalls = 0, buttonActions = 0;
    std::string violation;

    void Fail(int id, const std::string& what) {
        if (violation.empty())
            violation = "component " + std::to_string(id) + ": " + what + " after \"" + records[id].events + "\"";
    }
    // Range leaves out its maximum, so the draw is 0 to 99: a chance of 30 is met by 0 to 29.
    bool Chance(int percent) { return rng.Range(0, 100) < percent; }
    template <typename T>
    T* Pick(std::vector<Ref<T>>& v) {
        // The lists only grow and keep references to removed things, so null comes back for an
        // empty list and also for an entry that has gone. Every caller has to allow for it.
        if (v.empty()) return nullptr;
        return v[static_cast<size_t>(rng.Range(0, static_cast<int>(v.size())))].Get();
    }
    int Live() const {
        int n = 0;
        for (const auto& r : objects) n += r ? 1 : 0;
        return n;
    }
    ChurnBody* AddBody(SceneObject& o);
    SceneObject* Spawn(SceneObject& parent, const std::string& name);
    void Act();
};

// Each hook follows the same order: compare the record with what the rules allow, write the event,
// then perhaps make a random change.
class ChurnBody : public Component {
    ZT_COMPONENT(ChurnBody)
public:
    ChurnBody(ChurnWorld& w, int id) : w_(&w), id_(id) {}
    int id() const { return id_; }

    void Awake() override {
        auto& r = Rec();
        if (!r.events.empty()) w_->Fail(id_, "second Awake");
        if (!gameObject().ActiveInHierarchy()) w_->Fail(id_, "Awake while inactive");
        r.events += 'A';
        // Acting comes last because it can set off further hooks on this same component, and those
        // must find the record already up to date.
        MaybeAct(3);
    }
    void OnEnable() override {
        auto& r = Rec();
        // An empty event string means Awake has not run yet, so this catches a component that is
        // enabled before it is awake, twice in a row or after its removal.
        if (r.events.empty() || r.enabled || r.destroyed) w_->Fail(id_, "OnEnable out of turn");
        if (!ActiveAndEnabled()) w_->Fail(id_, "OnEnable while not active and enabled");
        r.events += 'E';
        r.enabled = true;
        MaybeAct(4);
    }
    void OnDisable() override {
        auto& r = Rec();
        if (!r.enabled) w_->Fail(id_, "OnDisable without OnEnable");
        r.events += 'D';
        r.enabled = false;
        MaybeAct(2);
    }
    void Start() override {
        auto& r = Rec();
        if (r.started || !r.enabled) w_->Fail(id_, "Start out of turn");
        r.events += 'S';
        r.started = true;
        MaybeAct(4);
    }
    void Update() override {
        auto& r = Rec();
        if (!r.started || !r.enabled || r.destroyed) w_->Fail(id_, "Update out of turn");
        // Runs of updates are stored as a single U, which keeps the string short over thousands of
        // frames: start, five updates and a switch-off read "AESUD".
        if (r.events.back() != 'U') r.events += 'U';
        MaybeAct(6);
    }
    void OnDestroy() override {
        auto& r = Rec();
        // A component must have been awake and must have had its OnDisable before it is destroyed,
        // so the enabled flag has to be down by now.
        if (r.destroyed || r.enabled || r.events.empty()) w_->Fail(id_, "OnDestroy out of turn");
        r.events += 'X';
        r.destroyed = true;
        MaybeAct(2);
    }
    void CheckRunnable(const char* where) {
        ++w_->routineResumes;
        auto& r = Rec();
        if (r.destroyed || !r.enabled || !ActiveAndEnabled()) w_->Fail(id_, std::string(where) + " while off");
    }
    // Between calls into the engine: enabled exactly while awake, active and enabled.
    void CheckSettled() {
        auto& r = Rec();
        if (r.destroyed) return;
        // Holds only once the engine has come to rest. In the middle of a walk an object may be
        // off while some of its components still await their OnDisable, which is why the test
        // calls this after Step.
        if (r.enabled != (!r.events.empty() && ActiveAndEnabled())) w_->Fail(id_, "enable state out of step");
    }
    Routine Wander(int steps) {
        for (int i = 0; i < steps; ++i) {
            const int kind = w_->rng.Range(0, 3);
            if (kind == 0) co_await NextFrame();
            if (kind == 1) co_await WaitSeconds(w_->rng.Range(0.0f, 0.1f));
            if (kind == 2) co_await Nested();
            // Stands directly after the wait and before Act. Act may switch this component off,
            // and the body may then run on to its next wait, so a check after it would report a
            // fault where there is none.
            CheckRunnable("routine");
            if (w_->Chance(50)) w_->Act();
        }
    }
    Routine Nested() {
        co_await NextFrame();
        CheckRunnable("nested routine");
    }

private:
    ChurnWorld::Record& Rec() { return w_->records[id_]; }
    // The low percentages keep chains of hooks short, as most hooks do nothing further.
    void MaybeAct(int percent) {
        if (w_->Chance(percent)) w_->Act();
    }
    ChurnWorld* w_;
    int id_;
};

ChurnBody* ChurnWorld::AddBody(SceneObject& o) {
    const int id = nextId++;
    // Creates the record before the component, so one that never wakes has an entry too. Its event
    // string stays empty, and the final check passes over it.
    records[id];
    ChurnBody* b = o.AddComponent<ChurnBody>(*this, id);
    bodies.emplace_back(b);
    return b;
}

SceneObject* ChurnWorld::Spawn(SceneObject& parent, const std::string& name) {
    SceneObject* o = parent.AddChild(name, {rng.Range(0.0f, 600.0f), rng.Range(0.0f, 1100.0f), 120, 120});
    objects.emplace_back(o);
    if (Chance(40)) {
        auto* button = o->AddComponent<Button>();
        button->actOnPress = Chance(30);
        // The button's action calls Act as well, so it can remove, disable or press this very
        // button while the press is being handled.
        button->listeners.push_back([this] {
            ++buttonActions;
            Act();
        });
    }
    if (Chance(20)) o->AddComponent<Image>();
    if (Chance(10)) o->AddComponent<CanvasGroup>()->interactable = Chance(50);
    AddBody(*o);
    return o;
}

void ChurnWorld::Act() {
    // Three levels at most, or a hook that acts could set off others without end. After a
    // violation nothing more is changed, so the recorded events stay close to the cause.
    if (depth >= 3 || !violation.empty()) return;
    ++depth;
    // The thresholds are running totals, so each branch's share is the distance from the one
    // before: 6 in 100 remove, 14 switch activation, 12 add a child, and so on. Rolls 94 to 98 do
    // nothing, and 99 alone loads a scene, since that clears everything.
    const int roll = rng.Range(0, 100);
    SceneObject* o = Pick(objects);
    ChurnBody* b = Pick(bodies);
    // Limits growth. It is read once per action, and a single action may add more than one object,
    // so the count can go slightly past 150.
    const bool roomy = Live() < 150;
    // Scene roots are spared most of the time, or the whole scene would rarely stay up.
    const bool isRoot = o && o->Parent() == &engine->Root();
    // Used for removal and deactivation only. Nine times in ten a scene root is replaced by null
    // here, and those branches then do nothing.
    SceneObject* spared = isRoot && Chance(90) ? nullptr : o;
    if (roll < 6) {
        if (spared) spared->Destroy();
    } else if (roll < 20) {
        // An object that is off is always switched on. One that is on is switched off about 70
        // times in 100 and otherwise told to stay on, which tests a call that changes nothing.
        if (spared) spared->SetActive(!spared->ActiveSelf() || Chance(30));
    } else if (roll < 32) {
        if (o && roomy) Spawn(*o, "kid");
    } else if (roll < 40) {
        if (o && roomy) {
            Template t{"Spawned", [this](SceneObject& root) {
                           AddBody(root);
                           Spawn(root, "inner");
                           if (Chance(30)) root.SetActive(false);
                       }};
            if (SceneObject* s = engine->Instantiate(t, *o)) objects.emplace_back(s);
        }
    } else if (roll < 52) {
        if (b) {
            // Read before the call, because acceptance must follow the state at that moment.
            // Wander takes at least one step and each step waits, so an accepted routine is still
            // running on return and its handle is not empty.
            const bool could = b->ActiveAndEnabled();
            RoutineHandle h = b->StartRoutine(b->Wander(rng.Range(1, 6)));
            if (static_cast<bool>(h) != could) Fail(b->id(), "StartRoutine refused wrongly");
            if (h) handles.emplace_back(b, h);
        }
    } else if (roll < 58) {
        if (b) {
            // The callback holds a Ref and not a bare pointer, so it can tell that its component
            // has gone and return before touching it.
            Ref<ChurnBody> ref = b;
            repeats.push_back(b->Repeat(rng.Range(0.0f, 0.2f), rng.Range(0.0f, 0.1f), [this, ref] {
                ChurnBody* self = ref.Get();
                if (!self) return;
                ++repeatCalls;
                if (records[self->id()].destroyed) Fail(self->id(), "repeating call after OnDestroy");
                if (Chance(20)) Act();
            }));
        }
    } else if (roll < 62) {
        // The id may belong to another component or to a call that has ended, so cancelling
        // something that is not there is part of the mix.
        if (!repeats.empty() && b) b->CancelRepeat(repeats[static_cast<size_t>(rng.Range(0, static_cast<int>(repeats.size())))]);
    } else if (roll < 72) {
        if (b) b->SetEnabled(!b->enabled());
    } else if (roll < 82) {
        if (o)
            if (Button* button = o->GetComponent<Button>()) engine->Press(*button);
    } else if (roll < 88) {
        if (!handles.empty()) {
            // Taken by reference so that StopRoutine clears the stored handle. The entry stays in
            // the list and may be drawn again, which tries a stop on an empty handle.
            auto& [owner, h] = handles[static_cast<size_t>(rng.Range(0, static_cast<int>(handles.size())))];
            if (ChurnBody* ob = owner.Get()) ob->StopRoutine(h);
        }
    } else if (roll < 90) {
        if (b) b->StopAllRoutines();
    } else if (roll < 94) {
        if (o) o->SetAsLastSibling();
    } else if (roll == 99) {
        // The builder may run well after this action has returned, so it captures only the world.
        // References to the old scene empty by themselves, and the new objects are appended to the
        // same list.
        engine->LoadScene("Churn", [this](Engine& e) {
            SceneObject* root = e.CreateRoot("Root");
            objects.emplace_back(root);
            for (int i = 0; i < 5; ++i) Spawn(*root, "fresh");
        });
    }
    // No branch returns early, so each increment is matched. A missed one would use up the limit
    // and silently stop the churn.
    --depth;
}

TEST(EngineChurnTest, RandomRearrangingKeepsEveryComponentsLifecycleInOrder) {
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Declared outside the block that holds the engine, so the OnDestroy hooks run by the
        // engine's destructor still have records to write to.
        ChurnWorld w;
        w.rng.Seed(seed);
        {
            Engine engine(seed);
            w.engine = &engine;
            SceneObject* root = engine.CreateRoot("Root");
            w.objects.emplace_back(root);
            // Each parent is drawn from the objects made so far, so the depth and shape of the
            // tree vary with the seed.
            for (int i = 0; i < 20; ++i) w.Spawn(*w.Pick(w.objects), "start");
            for (int frame = 0; frame < 3000 && w.violation.empty(); ++frame) {
                // Presses and releases are drawn separately, so there are releases without a
                // press, repeated presses, and releases at a place other than the press.
                if (w.Chance(30)) engine.input().PointerDown({w.rng.Range(0.0f, 720.0f), w.rng.Range(0.0f, 1280.0f)});
                if (w.Chance(30)) engine.input().PointerUp({w.rng.Range(0.0f, 720.0f), w.rng.Range(0.0f, 1280.0f)});
                w.Act();  // between frames, as a tool would
                // Runs at the start of the next frame, ahead of input and updates: one more place
                // from which the scene gets rearranged.
                if (w.Chance(30)) engine.Post([&w] { w.Act(); });
                engine.Step(kDt);
                for (auto& body : w.bodies)
                    if (ChurnBody* cb = body.Get()) cb->CheckSettled();
                // With no object left, most actions would find nothing to work on and the rest of
                // the run would be idle, so a new root is planted.
                if (w.Live() == 0) {
                    SceneObject* fresh = engine.CreateRoot("Root");
                    w.objects.emplace_back(fresh);
                    w.Spawn(*fresh, "restart");
                }
            }
            w.depth = 3;  // no more rearranging while the engine tears the scene down
        }
        EXPECT_EQ(w.violation, "");
        size_t awoken = 0, updated = 0;
        for (const auto& [id, r] : w.records) {
            if (r.events.empty()) continue;
            ++awoken;
            // Adds 1 for a component that updated at least once, since the comparison yields a
            // bool.
            updated += r.events.find('U') != std::string::npos;
            // The engine has been destroyed by now, so every component that woke must have X as
            // its last event. Anything else means it was left out of the teardown or had a hook
            // after its OnDestroy.
            EXPECT_EQ(r.events.back(), 'X') << "component " << id << " woke but never got OnDestroy: " << r.events;
        }
        // The run did churn, through every path.
        EXPECT_GT(awoken, 200u);
        EXPECT_GT(updated, 200u);
        EXPECT_GT(w.routineResumes, 30);
        EXPECT_GT(w.repeatCalls, 30);
        EXPECT_GT(w.buttonActions, 5);
    }
}

}  // namespace
}  // namespace zt
