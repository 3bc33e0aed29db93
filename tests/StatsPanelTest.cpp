// The upgrade window's "i" panel: the cat's stats with every bonus counted, rewritten each
// time it shows, fitting in both languages, and closed first by the back key.
#include <gtest/gtest.h>

#include "content/BackKeyClose.hpp"
#include "core/GameMaster.hpp"
#include "core/InformationShowing.hpp"
#include "core/PlayerController.hpp"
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

TEST_F(StatsPanelTest, ShowsTheStatsAfterAnUpgradeFitsAndClosesBeforeTheWindow) {
    test::TempFolder dir("zt-stats");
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
    EXPECT_FALSE(panel->ActiveSelf());

    ASSERT_TRUE(e.Press(*window->Find("Stats")->GetComponent<Button>()));
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(value->text, "+ 5.0 m/s\n\n+ 2.5 m/s2\n\n+ 1.0%");
    for (const char* lang : {"en", "vi"}) {
        ASSERT_TRUE(game->localization().SetLanguage(lang));
        game->Step();
        for (const std::string& f : test::CheckFit(*panel, off_->Painter())) ADD_FAILURE() << lang << ": " << f;
    }

    // Shown again after a speed upgrade, it counts the new top speed.
    ASSERT_TRUE(e.Press(*window->Find("StatPanel/Box/Ok")->GetComponent<Button>()));
    EXPECT_FALSE(panel->ActiveSelf());
    ASSERT_TRUE(e.Press(*window->Find("Speed/Buy")->GetComponent<Button>()));
    game->Step();
    ASSERT_TRUE(e.Press(*window->Find("Stats")->GetComponent<Button>()));
    const PlayerController* runner = GameMaster::myInstance(e)->player.Get();
    ASSERT_NE(runner, nullptr);
    EXPECT_GT(runner->maxSpeed, 5.0f);
    EXPECT_EQ(value->text, InformationShowing::Summary(*runner));
    EXPECT_NE(value->text.rfind("+ 5.0 m/s", 0), 0u);

    // The back key closes the panel, then the window.
    EXPECT_TRUE(BackKeyClose::PressTopmost(e));
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(bar->OpenWindowIndex(), ButtonWindowSetControl::kUpgrade);
    EXPECT_TRUE(BackKeyClose::PressTopmost(e));
    game->Step();
    EXPECT_EQ(bar->OpenWindowIndex(), -1);
    game->Quit();
}

}  // namespace
}  // namespace zt
