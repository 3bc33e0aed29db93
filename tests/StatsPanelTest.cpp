// The upgrade window's "i" panel: the cat's stats with every bonus counted, rewritten each
// time the "i" shows it, fitting in both languages, and hidden first by the back key.
#include <gtest/gtest.h>

#include "content/BackKeyClose.hpp"
#include "core/GameMaster.hpp"
#include "core/InformationShowing.hpp"
#include "core/PlayerController.hpp"
#include "platform/engine/CanvasGroup.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/localization/Localization.hpp"
#include "retention/ButtonWindowSetControl.hpp"
#include "tests/support/FitCheck.hpp"
#include "tests/support/HeadlessGame.hpp"
#include "tests/support/OffscreenFixture.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt {
namespace {

class StatsPanelTest : public test::OffscreenFixture {};

struct Shown {
    float alpha;
    bool blocks, interactable;
    bool operator==(const Shown&) const = default;
};
Shown StateOf(const CanvasGroup& g) { return {g.alpha, g.blocksRaycasts, g.interactable}; }

Vec2 Centre(const SceneObject& o) {
    const RectF r = o.WorldRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

TEST_F(StatsPanelTest, TheIButtonTogglesThePanelWithFreshFiguresAndTheBackKeyHidesItFirst) {
    test::TempFolder dir("zt-stats");
    test::ConsentOnRecord(dir.Path());  // no consent form over the window
    auto game = test::StartHeadlessGame(dir.Path(), {{"GoldCoin", 5000}, {"Level", 5}});
    ASSERT_TRUE(game);
    game->Step();
    Engine& e = game->engine();
    auto* bar = e.FindPath("Canvas/WindowBar")->GetComponent<ButtonWindowSetControl>();
    bar->ChangeWindow(ButtonWindowSetControl::kUpgrade);
    game->Step();
    SceneObject* window = bar->curentWindow.Get();
    ASSERT_NE(window, nullptr);
    SceneObject* panel = window->Find("StatPanel");
    Text* value = window->Find("StatPanel/Box/Value")->GetComponent<Text>();
    ASSERT_TRUE(panel && value);
    const CanvasGroup* group = panel->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    Button* info = window->Find("Stats")->GetComponent<Button>();
    Button* ok = window->Find("StatPanel/Box/Ok")->GetComponent<Button>();
    Button* speedBuy = window->Find("Speed/Buy")->GetComponent<Button>();

    // Hidden at first, yet active: a finger on the window reaches the window, not the panel.
    const Shown hidden = StateOf(*group);
    EXPECT_EQ(hidden, (Shown{0.0f, false, false}));
    EXPECT_TRUE(panel->ActiveInHierarchy());
    EXPECT_EQ(e.HitTest(Centre(info->gameObject())), info);
    EXPECT_EQ(e.HitTest(Centre(speedBuy->gameObject())), speedBuy);
    EXPECT_FALSE(e.Press(*ok));

    // Two presses of the "i" and the panel is as it was.
    ASSERT_TRUE(e.Press(*info));
    EXPECT_EQ(StateOf(*group), (Shown{1.0f, true, true}));
    ASSERT_TRUE(e.Press(*info));
    EXPECT_EQ(StateOf(*group), hidden);

    ASSERT_TRUE(e.Press(*info));
    EXPECT_EQ(value->text, "+ 5.0 m/s\n\n+ 2.5 m/s2\n\n+ 1.0%");
    // Shown, it covers the window: the buy button under it takes no finger.
    EXPECT_NE(e.HitTest(Centre(speedBuy->gameObject())), speedBuy);
    for (const char* lang : {"en", "vi"}) {
        ASSERT_TRUE(game->localization().SetLanguage(lang));
        game->Step();
        for (const std::string& f : test::CheckFit(*panel, off_->Painter())) ADD_FAILURE() << lang << ": " << f;
    }
    ASSERT_TRUE(e.Press(*ok));
    EXPECT_EQ(StateOf(*group), hidden);

    // A speed upgrade made while it is hidden is counted the moment it shows again.
    ASSERT_TRUE(e.Press(*speedBuy));
    game->Step();
    const PlayerController* runner = GameMaster::myInstance(e)->player.Get();
    ASSERT_NE(runner, nullptr);
    EXPECT_GT(runner->maxSpeed, 5.0f);
    EXPECT_EQ(value->text.rfind("+ 5.0 m/s", 0), 0u) << "not rewritten while hidden";
    ASSERT_TRUE(e.Press(*info));
    EXPECT_EQ(value->text, InformationShowing::Summary(*runner));
    EXPECT_NE(value->text.rfind("+ 5.0 m/s", 0), 0u);

    // The back key hides the panel, then closes the window.
    EXPECT_TRUE(BackKeyClose::PressTopmost(e));
    EXPECT_EQ(StateOf(*group), hidden);
    EXPECT_EQ(bar->OpenWindowIndex(), ButtonWindowSetControl::kUpgrade);
    EXPECT_TRUE(BackKeyClose::PressTopmost(e));
    game->Step();
    EXPECT_EQ(bar->OpenWindowIndex(), -1);
    game->Quit();
}

}  // namespace
}  // namespace zt
