// The right-hand bar's "Timed run" as a player presses it: the challenge window opens on the
// timed-run page in either layout the remote chooses, and on its lock page while locked.
#include <string>

#include "tests/support/DriverFixture.hpp"

namespace zt::test {
namespace {

struct ChallengeLayout {
    int remoteUi;        // the remote "PVE_UI_Type"
    const char* window;  // the window's object under the content area
};

class TimedRunEntryTest : public DriverFixture, public ::testing::WithParamInterface<ChallengeLayout> {
protected:
    std::string W(const std::string& path) const {
        return std::string("Canvas/WindowContent/") + GetParam().window + "/" + path;
    }
    void UseLayout() {
        ASSERT_EQ(Do("remote PVE_UI_Type " + std::to_string(GetParam().remoteUi)), "ok");
        for (int i = 0; i < 2; ++i) {  // a fetched value is in force from the next completion
            ASSERT_EQ(Do("remote fetch"), "ok");
            ASSERT_EQ(Do("advance 0.1"), "ok");
        }
        ASSERT_EQ(Do("field RemoteConfig.pve_type_UI"), std::to_string(GetParam().remoteUi));
    }
};

TEST_P(TimedRunEntryTest, OpensTheChallengeWindowOnTheTimedRunPageOrItsLockPage) {
    StartGame(4, "2026-12-22T10:00:00");
    // Displayed level 10: timed runs are open in the unlock row in force (level 5).
    ASSERT_EQ(Do("set int Level 9"), "ok");
    ASSERT_EQ(Do("restart"), "ok");
    UseLayout();
    ASSERT_EQ(Do("active Canvas/RightBar/Entry2"), "true");

    ASSERT_EQ(Do("press Canvas/RightBar/Entry2"), "ok");
    ASSERT_EQ(Do("frames 2"), "ok");
    EXPECT_EQ(Do("window"), "0");
    EXPECT_EQ(Do("field PVEMenuControl.currentTabs"), "0");
    EXPECT_EQ(Do("active " + W("Pages/Timed")), "true");
    EXPECT_EQ(Do("active " + W("Pages/Rival")), "false");
    EXPECT_EQ(Do("active " + W("LockPanel")), "false");
    if (GetParam().remoteUi == 0) {
        EXPECT_EQ(Do("active " + W("ChoosePanel")), "false");
    }
    EXPECT_EQ(Do("get int FirstOpenTabPVE_0"), "1");

    // A level under the timed runs' (a save lowered while the bar still shows the entry): the
    // page opens with its lock over it, and is not marked as seen.
    ASSERT_EQ(Do("set int Level 0"), "ok");
    ASSERT_EQ(Do("set int FirstOpenTabPVE_0 0"), "ok");
    ASSERT_EQ(Do("press Canvas/RightBar/Entry2"), "ok");
    ASSERT_EQ(Do("frames 2"), "ok");
    EXPECT_EQ(Do("active " + W("Pages/Timed")), "true");
    EXPECT_EQ(Do("active " + W("LockPanel")), "true");
    EXPECT_EQ(Do("text " + W("LockPanel/Badge/Level")), "Level 5");
    EXPECT_EQ(Do("get int FirstOpenTabPVE_0"), "0");
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, TimedRunEntryTest,
                         ::testing::Values(ChallengeLayout{0, "ChallengeWindow"}, ChallengeLayout{1, "ChallengeWindowAlt"}),
                         [](const auto& p) { return p.param.remoteUi == 0 ? std::string("Chooser") : std::string("Tabbed"); });

}  // namespace
}  // namespace zt::test
