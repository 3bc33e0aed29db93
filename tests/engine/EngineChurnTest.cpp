// A scene that rearranges itself at random while every lifecycle rule is checked.
#include <gtest/gtest.h>

#include <map>

#include "platform/engine/Button.hpp"
#include "platform/engine/CanvasGroup.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/Random.hpp"
#include "tests/engine/EngineFixture.hpp"

namespace zt::test {
namespace {

// A scene that rearranges itself at random from every place game code runs (updates, hooks,
// routines, repeating calls, button actions), while each component's hooks are checked
// against the lifecycle rules. Under the sanitizers this also shows nothing is used after it
// was freed.
class ChurnBody;

// Holds what one churn run shares: the random source, a record per component, references to what
// was spawned, and the first broken rule. Act makes one random change to the scene; ChurnBody's
// hooks, routines and repeating calls check and record their own state, then may call Act again,
// so changes nest inside the engine's own callbacks. The test drives this frame by frame for
// several seeds and reads the records once the engine is gone.
struct ChurnWorld {
    struct Record {
        std::string events;  // A wake, E enable, D disable, S start, U update, X destroy
        bool enabled = false, started = false, destroyed = false;
    };
    Engine* engine = nullptr;
    Random rng{1};
    // Keyed by component id and kept after the component is destroyed, since the final checks run
    // when no component is left.
    std::map<int, Record> records;
    // Entries are not removed from these lists; a reference to something destroyed reads as null,
    // so whatever is picked has to be checked.
    std::vector<Ref<SceneObject>> objects;
    std::vector<Ref<ChurnBody>> bodies;
    std::vector<std::pair<Ref<ChurnBody>, RoutineHandle>> handles;
    std::vector<int> repeats;
    int nextId = 1;
    int depth = 0;
    int routineResumes = 0, repeatCalls = 0, buttonActions = 0;
    std::string violation;

    // Keeps only the first violation, with the events up to that moment; later ones may just
    // follow from it.
    void Fail(int id, const std::string& what) {
        if (violation.empty())
            violation = "component " + std::to_string(id) + ": " + what + " after \"" + records[id].events + "\"";
    }
    // The upper bound is exclusive, as Pick's indexing also needs, so Chance(30) holds for rolls 0
    // to 29.
    bool Chance(int percent) { return rng.Range(0, 100) < percent; }
    template <typename T>
    T* Pick(std::vector<Ref<T>>& v) {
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
        MaybeAct(3);
    }
    void OnEnable() override {
        auto& r = Rec();
        if (r.events.empty() || r.enabled || r.destroyed) w_->Fail(id_, "OnEnable out of turn");
        if (!ActiveAndEnabled()) w_->Fail(id_, "OnEnable while not active and enabled");
        r.events += 'E';
        // State is recorded before MaybeAct in every hook, because a nested Act may disable or
        // destroy this very component, and its next hook must find the record up to date.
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
        // Runs of updates collapse into one letter: awake, enabled, started, updated for many
        // frames, then switched off and on and updated again reads "AESUDEU".
        if (r.events.back() != 'U') r.events += 'U';
        MaybeAct(6);
    }
    void OnDestroy() override {
        auto& r = Rec();
        // A live component must get OnDisable first, and one that never woke must get no OnDestroy
        // at all.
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
        // Holds only once a step has finished: halfway through a change, the active state can
        // already differ from the hooks run so far.
        auto& r = Rec();
        if (r.destroyed) return;
        if (r.enabled != (!r.events.empty() && ActiveAndEnabled())) w_->Fail(id_, "enable state out of step");
    }
    // Checks after every wait that the component may still run. A nested wait counts as two
    // resumes, one in Nested and one here.
    Routine Wander(int steps) {
        for (int i = 0; i < steps; ++i) {
            const int kind = w_->rng.Range(0, 3);
            if (kind == 0) co_await NextFrame();
            if (kind == 1) co_await WaitSeconds(w_->rng.Range(0.0f, 0.1f));
            if (kind == 2) co_await Nested();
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
    void MaybeAct(int percent) {
        if (w_->Chance(percent)) w_->Act();
    }
    ChurnWorld* w_;
    int id_;
};

ChurnBody* ChurnWorld::AddBody(SceneObject& o) {
    const int id = nextId++;
    // Creates an empty record, so a component that never wakes is still listed and the final loop
    // can skip it.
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
        // Captures the world and not the button, so the action does not depend on the button
        // outliving the Act it calls.
        button->listeners.push_back([this] {
            ++buttonActions;
            Act();
        });
    }
    if (Chance(20)) o->AddComponent<Image>();
    if (Chance(10)) o->AddComponent<CanvasGroup>()->interactable = Chance(50);
    // Added last, so the button and group are already in place whenever this body's Awake runs.
    AddBody(*o);
    return o;
}

void ChurnWorld::Act() {
    // Limits nesting to three levels, since each change can set off hooks that act again, and
    // freezes the scene once a rule is broken.
    if (depth >= 3 || !violation.empty()) return;
    ++depth;
    const int roll = rng.Range(0, 100);
    SceneObject* o = Pick(objects);
    ChurnBody* b = Pick(bodies);
    // Looked at only before growing, so nested spawning can still pass 150 by a little.
    const bool roomy = Live() < 150;
    // Scene roots are spared most of the time, or the whole scene would rarely stay up.
    const bool isRoot = o && o->Parent() == &engine->Root();
    // Despite its name, this is the object that may be destroyed or switched: null for a scene
    // root nine times in ten, otherwise the one picked.
    SceneObject* spared = isRoot && Chance(90) ? nullptr : o;
    // The roll is split into bands whose width is the percentage: below 6 destroys, 6 to 19
    // switches, and so on. Rolls 94 to 98 change nothing, and 99 alone loads a new scene.
    if (roll < 6) {
        if (spared) spared->Destroy();
    } else if (roll < 20) {
        // An inactive object is always switched on; an active one is switched off 70 times in 100
        // and otherwise set active again, which repeats its present state.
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
            // The root joins the list only after it is built, while its "inner" child is listed by
            // Spawn during the build.
            if (SceneObject* s = engine->Instantiate(t, *o)) objects.emplace_back(s);
        }
    } else if (roll < 52) {
        if (b) {
            // Read before the call, as the state at that moment decides whether a routine may
            // start.
            const bool could = b->ActiveAndEnabled();
            RoutineHandle h = b->StartRoutine(b->Wander(rng.Range(1, 6)));
            if (static_cast<bool>(h) != could) Fail(b->id(), "StartRoutine refused wrongly");
            if (h) handles.emplace_back(b, h);
        }
    } else if (roll < 58) {
        if (b) {
            // The call can come due after the body is gone, so it holds a reference and gives up
            // when that is empty.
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
        // The id may belong to another body or be cancelled already, so cancelling with a foreign
        // or stale id is exercised too.
        if (!repeats.empty() && b) b->CancelRepeat(repeats[static_cast<size_t>(rng.Range(0, static_cast<int>(repeats.size())))]);
    } else if (roll < 72) {
        if (b) b->SetEnabled(!b->enabled());
    } else if (roll < 82) {
        if (o)
            if (Button* button = o->GetComponent<Button>()) engine->Press(*button);
    } else if (roll < 88) {
        if (!handles.empty()) {
            auto& [owner, h] = handles[static_cast<size_t>(rng.Range(0, static_cast<int>(handles.size())))];
            if (ChurnBody* ob = owner.Get()) ob->StopRoutine(h);
        }
    } else if (roll < 90) {
        if (b) b->StopAllRoutines();
    } else if (roll < 94) {
        if (o) o->SetAsLastSibling();
    } else if (roll == 99) {
        engine->LoadScene("Churn", [this](Engine& e) {
            SceneObject* root = e.CreateRoot("Root");
            objects.emplace_back(root);
            for (int i = 0; i < 5; ++i) Spawn(*root, "fresh");
        });
    }
    --depth;
}

TEST(EngineChurnTest, RandomRearrangingKeepsEveryComponentsLifecycleInOrder) {
    // One seed feeds both the world and the engine, and the trace names it, so a failing run can
    // be repeated.
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ChurnWorld w;
        w.rng.Seed(seed);
        {
            // Lives in an inner block so that it is torn down before the world, whose records the
            // teardown hooks still write to.
            Engine engine(seed);
            w.engine = &engine;
            SceneObject* root = engine.CreateRoot("Root");
            w.objects.emplace_back(root);
            for (int i = 0; i < 20; ++i) w.Spawn(*w.Pick(w.objects), "start");
            for (int frame = 0; frame < 3000 && w.violation.empty(); ++frame) {
                // Presses and releases are rolled separately, so releases without a press and
                // repeated presses occur as well.
                if (w.Chance(30)) engine.input().PointerDown({w.rng.Range(0.0f, 720.0f), w.rng.Range(0.0f, 1280.0f)});
                if (w.Chance(30)) engine.input().PointerUp({w.rng.Range(0.0f, 720.0f), w.rng.Range(0.0f, 1280.0f)});
                w.Act();  // between frames, as a tool would
                if (w.Chance(30)) engine.Post([&w] { w.Act(); });
                engine.Step(kDt);
                for (auto& body : w.bodies)
                    if (ChurnBody* cb = body.Get()) cb->CheckSettled();
                // With nothing left to pick, most rolls would do nothing for the remaining frames,
                // so a new root is set up.
                if (w.Live() == 0) {
                    SceneObject* fresh = engine.CreateRoot("Root");
                    w.objects.emplace_back(fresh);
                    w.Spawn(*fresh, "restart");
                }
            }
            // Matches the limit in Act, which then returns at once; the hooks still check and
            // record.
            w.depth = 3;  // no more rearranging while the engine tears the scene down
        }
        EXPECT_EQ(w.violation, "");
        size_t awoken = 0, updated = 0;
        for (const auto& [id, r] : w.records) {
            // Never woke, so no OnDestroy is due. Any other record must end in X, which also rules
            // out a hook running after it.
            if (r.events.empty()) continue;
            ++awoken;
            updated += r.events.find('U') != std::string::npos;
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
}  // namespace zt::test
