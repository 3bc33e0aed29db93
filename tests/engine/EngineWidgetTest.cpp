// Widgets as drawn and animated: the draw list, colours, the animator.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Animator.hpp"
#include "platform/engine/CanvasGroup.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/Text.hpp"
#include "tests/engine/EngineFixture.hpp"

namespace zt::test {
namespace {

// Lays out one canvas holding nine drawable widgets and checks the flat list built from it. Six
// commands come out, in the order Panel, Label, Wide, Tall, Over, Faded. Nan, Hidden and the image
// inside Gone leave no command, so the indexes below count only what is drawn.
TEST_F(EngineTest, DrawListFollowsTreeOrderFillAndFades) {
    SceneObject* canvas = engine.CreateRoot("Canvas");
    SceneObject* panel = canvas->AddChild("Panel", {10, 10, 100, 50});
    panel->AddComponent<Image>()->color = Color(200, 0, 0);
    Text* label = panel->AddChild("Label", {5, 5, 90, 40})->AddComponent<Text>();
    label->text = "Gold";
    // Bars hang directly on the canvas, which adds no offset of its own, so the rects given here
    // are also the screen rects before the fill cuts them.
    auto bar = [&](const char* name, RectF r, Image::Fill fill, float amount) {
        Image* img = canvas->AddChild(name, r)->AddComponent<Image>();
        img->fillMethod = fill;
        img->fillAmount = amount;
        return img;
    };
    bar("Wide", {0, 100, 200, 20}, Image::Fill::Horizontal, 0.5f);
    bar("Tall", {0, 200, 40, 100}, Image::Fill::Vertical, 0.25f);
    // A NaN amount counts as an empty fill and draws nothing, while the 3.0 below is held to a
    // full fill and keeps its width of 40.
    bar("Nan", {0, 400, 40, 100}, Image::Fill::Horizontal, NAN);
    bar("Over", {0, 500, 40, 10}, Image::Fill::Horizontal, 3.0f);
    SceneObject* hidden = canvas->AddChild("Hidden", {0, 0, 50, 50});
    hidden->AddComponent<Image>();
    hidden->SetActive(false);
    SceneObject* faded = canvas->AddChild("Faded", {0, 600, 50, 50});
    // The group's alpha multiplies the image's own: 200 * 0.5 gives the 100 expected in the last
    // command.
    faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
    faded->AddComponent<Image>()->color = Color(0, 0, 255, 200);
    SceneObject* gone = canvas->AddChild("Gone", {0, 700, 50, 50});
    // A group faded to zero drops its whole subtree from the list, rather than adding commands
    // with zero alpha.
    gone->AddComponent<CanvasGroup>()->alpha = 0;
    gone->AddChild("Inside", {0, 0, 10, 10})->AddComponent<Image>();

    DrawList out;
    engine.BuildDrawList(out);
    const auto& cmds = out.Commands();
    // Stops the test here on a wrong count, because the checks below index up to cmds[5].
    ASSERT_EQ(cmds.size(), 6u);
    auto same = [](RectF a, RectF b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; };
    EXPECT_TRUE(same(cmds[0].rect, {10, 10, 100, 50}));
    EXPECT_EQ(cmds[0].color, Color(200, 0, 0));
    EXPECT_EQ(cmds[1].kind, DrawCmd::Kind::Text);
    EXPECT_EQ(cmds[1].text, "Gold");
    EXPECT_TRUE(same(cmds[1].rect, {15, 15, 90, 40})) << "children sit inside their parent";
    EXPECT_TRUE(same(cmds[2].rect, {0, 100, 100, 20}));
    // A quarter of 100 is 25 high, and the top moves down by the missing 75, from 200 to 275.
    EXPECT_TRUE(same(cmds[3].rect, {0, 275, 40, 25})) << "a vertical fill rises from the bottom";
    EXPECT_TRUE(same(cmds[4].rect, {0, 500, 40, 10}));
    EXPECT_EQ(cmds[5].color, Color(0, 0, 255, 100));
}

// The factor is held to 0..1 and NaN counts as 0, so a factor of 2 or infinity gives back the
// colour's own 200, not 255. The other channels are not scaled.
TEST(ColorTest, AlphaScalesAndSaturates) {
    const Color c(10, 20, 30, 200);
    const std::pair<float, uint8_t> cases[] = {
        {1.0f, 200}, {0.5f, 100}, {0.0f, 0}, {2.0f, 200}, {-1.0f, 0}, {NAN, 0}, {INFINITY, 200},
    };
    for (const auto& [alpha, want] : cases) {
        const Color out = c.WithAlpha(alpha);
        EXPECT_EQ(out.a, want) << alpha;
        EXPECT_EQ(out.r, 10);
    }
}

TEST_F(EngineTest, AnimatorPlaysKnownStatesOnly) {
    auto* anim = engine.CreateRoot("Cat")->AddComponent<Animator>();
    anim->AddState("Idle");
    anim->AddState("Run");
    int entered = 0;
    anim->OnStateEnter("Run", [&] { ++entered; });
    // A second callback on the same state adds to the first. It reads CurrentState from inside the
    // callback, which shows that the state has already changed when callbacks run.
    anim->OnStateEnter("Run", [&] { journal.push_back("run entered as " + anim->CurrentState()); });

    anim->Play("Idle");
    EXPECT_EQ(anim->CurrentState(), "Idle");
    // Thirty steps make half a second, so a step is 1/60 s; the tolerance absorbs the rounding of
    // the summed steps.
    Step(30);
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
        // An unknown state logs one error and changes nothing: Run stays current and its callbacks
        // do not run a third time.
        anim->Play("Fly");
        EXPECT_EQ(logs.errors.size(), 1u);
    }
    EXPECT_EQ(anim->CurrentState(), "Run");
    EXPECT_EQ(entered, 2);

    // Parameters need no declaration: one never set reads as false or 0.
    EXPECT_FALSE(anim->GetBool("grounded"));
    EXPECT_EQ(anim->GetFloat("speed"), 0.0f);
    anim->SetBool("grounded", true);
    anim->SetFloat("speed", 1.5f);
    EXPECT_TRUE(anim->GetBool("grounded"));
    EXPECT_EQ(anim->GetFloat("speed"), 1.5f);
    anim->SetBool("grounded", false);
    EXPECT_FALSE(anim->GetBool("grounded"));
}

}  // namespace
}  // namespace zt::test
