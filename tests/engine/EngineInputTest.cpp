// Pointer input: hit tests in reverse draw order, press and release, refused presses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Button.hpp"
#include "platform/engine/CanvasGroup.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/Text.hpp"
#include "tests/engine/EngineFixture.hpp"

namespace zt::test {
namespace {

class EngineInputTest : public EngineTest {
protected:
    SceneObject* canvas = nullptr;
    void SetUp() override { canvas = engine.CreateRoot("Canvas"); }
    Button* MakeButton(SceneObject* parent, const std::string& name, RectF r) {
        SceneObject* o = parent->AddChild(name, r);
        auto* b = o->AddComponent<Button>();
        b->listeners.push_back([this, name] { journal.push_back(name); });
        return b;
    }
    void Down(Vec2 p) {
        engine.input().PointerDown(p);
        Step();
    }
    void Up(Vec2 p) {
        engine.input().PointerUp(p);
        Step();
    }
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
    Up({360, 600});
    EXPECT_TRUE(Take().empty());
}

TEST_F(EngineInputTest, TopmostTakesThePress) {
    Button* under = MakeButton(canvas, "Under", {0, 0, 400, 400});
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
    EXPECT_EQ(Tap({300, 300}), (Journal{"Under"}));
}

// Sent to the back from any place, an object is drawn (and hit) first; the others keep their order.
TEST_F(EngineInputTest, SentToTheBackGoesFirstAndTheOthersKeepTheirOrder) {
    struct Case {
        int from;
        std::vector<std::string> order;
    };
    for (const Case& c : {Case{0, {"A", "B", "C", "D"}}, Case{2, {"C", "A", "B", "D"}}, Case{3, {"D", "A", "B", "C"}}}) {
        SceneObject* parent = canvas->AddChild("Row");
        for (const char* name : {"A", "B", "C", "D"}) MakeButton(parent, name, {0, 0, 100, 100});
        parent->Child(c.from)->SetAsFirstSibling();
        std::vector<std::string> order;
        for (int i = 0; i < parent->ChildCount(); ++i) order.push_back(parent->Child(i)->name);
        EXPECT_EQ(order, c.order) << "from " << c.from;
        EXPECT_EQ(parent->Child(0)->SiblingIndex(), 0);
        // The last one is on top: it takes the press, whichever went to the back.
        EXPECT_EQ(Tap({50, 50}), (Journal{c.order.back()})) << "from " << c.from;
        parent->Destroy();
        Step();
    }
    engine.Root().SetAsFirstSibling();  // the hidden root has no parent: nothing to move
    EXPECT_EQ(engine.Root().Child(0), canvas);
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

    auto* g = canvas->AddComponent<CanvasGroup>();
    g->interactable = false;
    EXPECT_TRUE(Tap({50, 50}).empty());
    g->interactable = true;
    EXPECT_EQ(Tap({50, 50}), (Journal{"B"}));

    // A button turned non-interactable between press and release does not act.
    Down({50, 50});
    b->interactable = false;
    Up({50, 50});
    EXPECT_TRUE(Take().empty());
    b->interactable = true;

    // A non-blocking group lets presses through to what is under it.
    MakeButton(canvas, "Lower", {0, 200, 100, 100});
    SceneObject* overlay = canvas->AddChild("Overlay", {0, 200, 100, 100});
    overlay->AddComponent<Image>();
    EXPECT_TRUE(Tap({50, 250}).empty());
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
        SceneObject* parent = canvas->AddChild(std::string("P ") + k.what);
        Button* b = MakeButton(parent, k.what, {0, 0, 10, 10});
        EXPECT_TRUE(engine.Press(*b));
        EXPECT_EQ(Take(), (Journal{k.what}));
        k.spoil(*b, *parent);
        EXPECT_FALSE(engine.Press(*b));
        EXPECT_TRUE(Take().empty());
        parent->Destroy();
        Step();
    }
}

}  // namespace
}  // namespace zt::test
