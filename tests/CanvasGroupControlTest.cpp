// The panel toggle: a press hides the panel without deactivating it, so its buttons stop
// taking presses; the next press brings it back as it was.
#include <gtest/gtest.h>

#include "platform/engine/Button.hpp"
#include "platform/engine/CanvasGroup.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/SceneObject.hpp"
#include "retention/CanvasGroupControl.hpp"

namespace zt {
namespace {

TEST(CanvasGroupControlTest, OnePressHidesThePanelAndTheNextBringsItBack) {
    Engine e{1};
    SceneObject* canvas = e.CreateRoot("Canvas", {0, 0, 720, 1280});
    SceneObject* panel = canvas->AddChild("Panel", {0, 0, 400, 400});
    auto* group = panel->AddComponent<CanvasGroup>();
    SceneObject* inside = panel->AddChild("Button", {10, 10, 100, 100});
    inside->AddComponent<Image>();
    auto* button = inside->AddComponent<Button>();
    int presses = 0;
    button->listeners.push_back([&] { ++presses; });
    auto* toggle = canvas->AddChild("Toggle")->AddComponent<CanvasGroupControl>();
    toggle->panel = group;
    e.Step(1 / 60.f);

    toggle->ChangeState();
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_FALSE(group->interactable);
    EXPECT_TRUE(panel->ActiveSelf()) << "hidden, not deactivated";
    EXPECT_FALSE(e.Press(*button));
    EXPECT_EQ(presses, 0);

    toggle->ChangeState();
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->blocksRaycasts);
    EXPECT_TRUE(group->interactable);
    EXPECT_TRUE(e.Press(*button));
    EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace zt
