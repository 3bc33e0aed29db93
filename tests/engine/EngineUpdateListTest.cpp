// The frame's caches (active in hierarchy, the update list) follow activation flipped
// anywhere in a tree, mid-frame, as a walk of every component would.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Random.hpp"
#include "tests/engine/EngineFixture.hpp"

namespace zt::test {
namespace {

TEST_F(EngineTest, ActivationFlippedDeepInATreeMidFrameMovesTheUpdateListAlong) {
    // first on the root, then mid and deep down one branch, late on another branch.
    SceneObject* root = engine.CreateRoot("Root");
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
    EXPECT_EQ(Take(), (Journal{"first.Update", "mid.OnDisable", "deep.OnDisable", "late.Update"}));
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
    bool started = false;
    void Start() override { started = true; }
    void Update() override {
        if (auto fn = onUpdate) fn(*this);
    }
};

bool WalkActive(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->Parent())
        if (!p->ActiveSelf()) return false;
    return true;
}

TEST(EngineUpdateListTest, FlipsMidFrameRunExactlyTheUpdatesAWalkOfEveryComponentWould) {
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Engine engine(seed);
        Random rng(seed);
        std::vector<SceneObject*> objects{engine.CreateRoot("Root")};
        std::vector<FlipBody*> bodies;  // creation order, which is update order
        std::string fault;
        size_t cursor = 0;  // bodies before it had their turn this frame
        long updates = 0, flips = 0;

        auto runnable = [](const FlipBody& f) { return f.started && f.enabled() && WalkActive(f.gameObject()); };
        auto passOver = [&](size_t upTo) {  // the ones in between were skipped: they must have been off
            for (; cursor < upTo; ++cursor)
                if (runnable(*bodies[cursor]) && fault.empty())
                    fault = "skipped an active body at " + bodies[cursor]->gameObject().Path();
        };
        std::function<void(FlipBody&)> act = [&](FlipBody& self) {
            const size_t me = static_cast<size_t>(std::find(bodies.begin(), bodies.end(), &self) - bodies.begin());
            if (me < cursor && fault.empty()) fault = "updated out of order";
            passOver(me);
            if (!runnable(self) && fault.empty()) fault = "updated while off: " + self.gameObject().Path();
            cursor = me + 1;
            ++updates;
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
            for (const SceneObject* each : objects)
                if (each->ActiveInHierarchy() != WalkActive(*each) && fault.empty())
                    fault = "stale active flag at " + each->Path();
        };
        // A chain eight deep with a branch at every level, a body on each object.
        SceneObject* spine = objects[0];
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
            const size_t before = bodies.size();  // ones made this frame are not started yet
            engine.Step(kDt);
            passOver(before);
        }
        EXPECT_EQ(fault, "");
        EXPECT_GT(updates, 500);  // the run did flip, mid-frame, all along
        EXPECT_GT(flips, 100);
    }
}

}  // namespace
}  // namespace zt::test
