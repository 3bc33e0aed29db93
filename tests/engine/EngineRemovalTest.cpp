// Removal at the end of the frame, references that outlive their target, scene loads.
#include <gtest/gtest.h>

#include <set>

#include "platform/engine/Button.hpp"
#include "tests/engine/EngineFixture.hpp"

namespace zt::test {
namespace {

// Checks what is still alive at each point between asking for a removal and its taking effect.
// Destroy only marks: the object keeps running and its references stay set until the flush at the
// end of a frame, after which each Ref reads as unset. LoadScene replaces the scene at once when
// called from plain code between frames, but from an update, a button action or an activation hook
// it waits for that same flush, so that the code asking for it is not pulled away while it runs.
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
    k->logUpdates = v->logUpdates = false;
    Step();
    Take();

    bool setDuringFrame = false;
    k->onUpdate = [&] {
        victim->Destroy();
        victim->Destroy();  // twice is once
        setDuringFrame = static_cast<bool>(victimRef) && static_cast<bool>(kidComp);
        EXPECT_TRUE(victim->IsDestroyed());
    };
    v->logUpdates = true;  // updates after the killer: it still runs this frame
    Step();
    k->onUpdate = nullptr;
    EXPECT_TRUE(setDuringFrame);
    Journal seen = Take();
    ASSERT_GE(seen.size(), 1u);
    // The killer updates first, so v was already marked when its turn came and still got its
    // Update.
    EXPECT_EQ(seen.front(), "v.Update");
    // Compared as a set because the order between parent and child is left open; the size check
    // below then rules out a hook that ran twice: one Update and four removal hooks make 5.
    const std::set<std::string> hooks(seen.begin() + 1, seen.end());
    EXPECT_EQ(hooks, (std::set<std::string>{"v.OnDisable", "v.OnDestroy", "kid.OnDisable", "kid.OnDestroy"}));
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(kidRef);
    EXPECT_FALSE(kidComp);
    EXPECT_EQ(vComp.Get(), nullptr);
    EXPECT_EQ(canvas->ChildCount(), 1);
    EXPECT_EQ(canvas->Child(0), killer);
}

// OnDestroy is the counterpart of Awake: an object that was off for its whole life is removed
// without a single hook.
TEST_F(EngineTest, NeverAwokenComponentGetsNoOnDestroy) {
    SceneObject* o = engine.CreateRoot("A");
    o->SetActive(false);
    Rec(o, "a");
    o->Destroy();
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
        o->Destroy();
        // Reads the button and its bindings after Destroy, while the press is still working
        // through them.
        aliveAfterDestroy = ref && ref->interactable && !ref->onClick.empty();
    });
    b->listeners.push_back([&] { journal.push_back(ref ? "second runs, button set" : "second runs, button gone"); });
    b->Bind(shop, "Open");

    // Pressed by a tool between frames, as the headless driver does.
    EXPECT_TRUE(engine.Press(*b));
    EXPECT_TRUE(aliveAfterDestroy);
    EXPECT_EQ(Take(), (Journal{"second runs, button set"}));
    // The binding runs as well, although a listener of the same press has already destroyed the
    // button's object.
    EXPECT_EQ(shop->calls, (Journal{"Open"}));
    EXPECT_TRUE(ref);
    // The press came between frames, so the next frame's end is the first flush to remove the
    // button.
    Step();
    EXPECT_FALSE(ref);
}

TEST_F(EngineTest, SceneLoadAskedForByAnActionOrAHookWaitsForTheEndOfTheNextFrame) {
    SceneObject* o = engine.CreateRoot("Menu", {0, 0, 720, 1280});
    auto* b = o->AddComponent<Button>();
    Ref<Button> ref = b;
    bool aliveAfterLoad = false;
    auto next = [this](Engine& e) { Rec(e.CreateRoot("NextRoot"), "n"); };
    b->listeners.push_back([&] {
        // Called from inside a press, so the request is only noted, even though no frame is
        // running. An immediate load would destroy the button whose listeners are still being run.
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
    EXPECT_EQ(Take(), (Journal{"n.Awake", "n.OnEnable"}));

    // A hook asking for a scene while an object is switched on: the walk over its components ends first.
    SceneObject* root = engine.FindPath("NextRoot");
    root->SetActive(false);
    // Added while the root is off, so its Awake and its hook wait for the activation below.
    ProbeRecorder* added = Rec(root, "late");
    added->onEnable = [this, next] { engine.LoadScene("Again", next); };
    Take();
    root->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"n.OnEnable", "late.Awake", "late.OnEnable"}));
    EXPECT_EQ(engine.SceneName(), "Next");
    // The old root is still there with both probes, and GetComponent returns the one added first.
    EXPECT_EQ(root->GetComponent<ProbeRecorder>()->tag, "n");
    Step();
    EXPECT_EQ(engine.SceneName(), "Again");
}

TEST_F(EngineTest, LoadSceneOutsideAFrameBuildsAtOnceAndInsideAFrameAtItsEnd) {
    Rec(engine.CreateRoot("Old"), "old");
    engine.LoadScene("First", [&](Engine& e) { Rec(e.CreateRoot("FirstRoot"), "f")->value = 5; });
    EXPECT_EQ(engine.SceneName(), "First");
    ASSERT_NE(engine.FindPath("FirstRoot"), nullptr);
    EXPECT_EQ(engine.FindPath("FirstRoot")->GetComponent<ProbeRecorder>()->valueAtAwake, 5);
    // No frame ran, so old has no Start. Its scene is taken down completely before the new one
    // wakes, and f already finds value 5 in its Awake.
    EXPECT_EQ(Take(), (Journal{"old.Awake", "old.OnEnable", "old.OnDisable", "old.OnDestroy", "f.Awake", "f.OnEnable"}));

    ProbeRecorder* f = engine.FindPath("FirstRoot")->GetComponent<ProbeRecorder>();
    f->logUpdates = false;
    f->onUpdate = [&] {
        engine.LoadScene("Second", [&](Engine& e) { Rec(e.CreateRoot("SecondRoot"), "s"); });
        // Within the asking update the old scene is still in place, name and objects alike.
        EXPECT_EQ(engine.SceneName(), "First");
        EXPECT_NE(engine.FindPath("FirstRoot"), nullptr);
    };
    Step();
    EXPECT_EQ(engine.SceneName(), "Second");
    EXPECT_EQ(engine.FindPath("FirstRoot"), nullptr);
    // The update did run, as the load shows, but logUpdates is off and leaves no f.Update here.
    // The new scene's Start is missing because it was built at the end of this frame.
    EXPECT_EQ(Take(), (Journal{"f.Start", "f.OnDisable", "f.OnDestroy", "s.Awake", "s.OnEnable"}));
}

}  // namespace
}  // namespace zt::test
