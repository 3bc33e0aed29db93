// A language switch from the settings window relabels everything on screen at once: the
// window bar, the side bars, the open window and its rows, labels still hidden, and the
// choice comes back after a restart.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/DriverFixture.hpp"

namespace zt {
namespace {

struct Label {
    const char* path;
    const char* en;
    const char* vi;
};

// On screen with the upgrade window open, at every stat level 0 except top speed at 1.
const std::vector<Label> kUpgradeScreen = {
    {"Canvas/WindowBar/ChallengeButton/Label", "Challenges", "Thử thách"},
    {"Canvas/WindowBar/UpgradeButton/Label", "Upgrades", "Nâng cấp"},
    {"Canvas/WindowBar/CollectionButton/Label", "Collection", "Bộ sưu tập"},
    {"Canvas/WindowBar/InventoryButton/Label", "Inventory", "Túi đồ"},
    {"Canvas/WindowBar/ShopButton/Label", "Shop", "Cửa hàng"},
    {"Canvas/RightBar/Entry0/Label", "7-day gift", "Quà\n7 ngày"},
    {"Canvas/RightBar/Entry3/Label", "Offers", "Ưu đãi"},
    {"Canvas/AutorunButton/Label", "Autorun", "Tự chạy"},
    {"Canvas/Boosts/ExpAds/Label", "EXP", "KN"},  // built hidden, never shown yet
    {"Canvas/WindowContent/UpgradeWindow/Title", "Upgrades", "Nâng cấp"},
    {"Canvas/WindowContent/UpgradeWindow/Speed/Title", "Max Speed - Lv.2", "Tốc độ tối đa - Lv.2"},
    {"Canvas/WindowContent/UpgradeWindow/Acceleration/Title", "Acceleration - Lv.1", "Gia tốc - Lv.1"},
    {"Canvas/WindowContent/UpgradeWindow/Crit/Title", "Super Speed Rate - Lv.1", "Tỉ lệ siêu tốc - Lv.1"},
    {"Canvas/SettingWindow/Panel/Title", "Settings", "Cài đặt"},
};

class LanguageSwitchTest : public test::DriverFixture {
protected:
    void SetUp() override {
        StartGame(5, "2026-03-01T12:00:00");
        // Every window button unlocked, so the bar shows its names rather than locks.
        ASSERT_EQ(Do("set int Level 5"), "ok");
        ASSERT_EQ(Do("restart"), "ok");
        ASSERT_EQ(Do("advance 2"), "ok");
    }
    // Opens the upgrade window and buys one level of top speed.
    void OpenUpgradesAndBuySpeed() {
        ASSERT_EQ(Do("press-bound ButtonWindowSetControl.ChangeWindow 1"), "ok");
        ASSERT_EQ(Do("set int GoldCoin 1000"), "ok");
        ASSERT_EQ(Do("press-bound UpgradeControl.UpgradeMaxSpeed"), "ok");
    }
    void Expect(const std::vector<Label>& labels, bool vietnamese) {
        for (const Label& l : labels)
            EXPECT_EQ(Do(std::string("text ") + l.path), vietnamese ? l.vi : l.en) << l.path;
    }
};

TEST_F(LanguageSwitchTest, TheOpenUpgradeScreenSwitchesAtOnceBothWays) {
    // A level bought in English: the rows keep their levels across the switch.
    OpenUpgradesAndBuySpeed();
    ASSERT_EQ(Do("press-bound CanvasComponentList.OpenSetting true"), "ok");
    Expect(kUpgradeScreen, false);

    // No frame between the press and the reads.
    ASSERT_EQ(Do("press-bound SettingControl.ChangeLanguage 1"), "ok");
    Expect(kUpgradeScreen, true);
    // The level a locked button needs stays literal in every language.
    EXPECT_EQ(Do("text Canvas/WindowBar/UpgradeButton/Lock/LevelText").rfind("Level ", 0), 0u);
    ASSERT_EQ(Do("press-bound SettingControl.ChangeLanguage 0"), "ok");
    Expect(kUpgradeScreen, false);
}

TEST_F(LanguageSwitchTest, ClosedWindowsStopFollowingAndTheChoiceSurvivesARestart) {
    // Opened and closed: what it left behind must not be called on the switches after it.
    OpenUpgradesAndBuySpeed();
    ASSERT_EQ(Do("press-bound ButtonWindowSetControl.Close"), "ok");
    ASSERT_EQ(Do("advance 0.1"), "ok");
    ASSERT_EQ(Do("press-bound ButtonWindowSetControl.ChangeWindow 4"), "ok");
    ASSERT_EQ(Do("press-bound CanvasComponentList.OpenSetting true"), "ok");
    ASSERT_EQ(Do("press-bound SettingControl.ChangeLanguage 1"), "ok");
    EXPECT_EQ(Do("text Canvas/WindowContent/ShopWindow/Title"), "Cửa hàng");
    EXPECT_EQ(Do("text Canvas/WindowContent/ShopWindow/Tab0/Caption"), "Ưu đãi");

    ASSERT_EQ(Do("restart"), "ok");
    ASSERT_EQ(Do("advance 2"), "ok");
    ASSERT_EQ(Do("press-bound ButtonWindowSetControl.ChangeWindow 1"), "ok");
    Expect({kUpgradeScreen.begin(), kUpgradeScreen.end() - 1}, true);  // all but the settings window
}

TEST_F(LanguageSwitchTest, TheRoomRelabelsFromTheSettingsWindowAndKeepsTheChoice) {
    EXPECT_EQ(Do("lang"), "English");
    EXPECT_EQ(Do("text Canvas/SettingButton/Label"), "Settings");
    ASSERT_EQ(Do("press-bound CanvasComponentList.OpenSetting true"), "ok");
    ASSERT_EQ(Do("press-bound CanvasComponentList.OpenSetting true"), "ok");  // replaces the window
    ASSERT_EQ(Do("frames 1"), "ok");
    EXPECT_EQ(Do("text Canvas/SettingWindow/Panel/Title"), "Settings");
    ASSERT_EQ(Do("press-bound SettingControl.ChangeLanguage 1"), "ok");
    // No frame in between: the labels changed at once.
    EXPECT_EQ(Do("lang"), "Vietnamese");
    EXPECT_EQ(Do("text Canvas/SettingWindow/Panel/Title"), "Cài đặt");
    EXPECT_EQ(Do("text Canvas/SettingWindow/Panel/Close/Label"), "Đóng");
    EXPECT_EQ(Do("text Canvas/SettingButton/Label"), "Cài đặt");
    EXPECT_EQ(Do("text Canvas/TapHint/Label"), "Chạm để chạy!");
    EXPECT_EQ(Do("get int Language"), "1");
    ASSERT_EQ(Do("restart"), "ok");
    ASSERT_EQ(Do("advance 0.1"), "ok");
    EXPECT_EQ(Do("lang"), "Vietnamese");
    EXPECT_EQ(Do("text Canvas/SettingButton/Label"), "Cài đặt");
    EXPECT_EQ(Do("text Canvas/CritText"), "SIÊU TỐC!");
    EXPECT_EQ(Do("quit"), "ok");
}

}  // namespace
}  // namespace zt
