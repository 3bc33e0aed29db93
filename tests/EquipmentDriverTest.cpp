// The equipment through the headless driver: what a script sees and wears, and a worn
// item's bonus on the first lap after a launch.
#include <gtest/gtest.h>

#include "tests/support/DriverFixture.hpp"

namespace zt {
namespace {

class EquipmentDriverTest : public test::DriverFixture {};

TEST_F(EquipmentDriverTest, AWornGoldItemPaysOnTheFirstLapAfterARestart) {
    struct Case {
        const char* hood;
        const char* gold;
    };
    // Blossom's hood 1 is the Red hood, +10% gold; the first lap pays 10 gold.
    for (Case c : {Case{"-1", "10"}, Case{"1", "11"}}) {
        SCOPED_TRACE(c.hood);
        StartGame(3, "2026-12-22T10:00:00");
        ASSERT_EQ(Do(std::string("set int Hood-SetCurrentBlossom ") + c.hood), "ok");
        ASSERT_EQ(Do("set int GoldCoin 0"), "ok");
        ASSERT_EQ(Do("set float MeterRunCurrent 49.9"), "ok");
        ASSERT_EQ(Do("restart"), "ok");
        ASSERT_EQ(Do("advance 1.6"), "ok");
        ASSERT_EQ(Do("tap 10"), "ok");
        ASSERT_EQ(Do("advance 3"), "ok");
        EXPECT_EQ(Do("get int GoldCoin"), c.gold);
        driver.reset();
    }
}

TEST_F(EquipmentDriverTest, TheCatalogueCommandListsTheSlotAndWearShowsAtOnce) {
    StartGame(3, "2026-12-22T10:00:00");
    const std::string fresh = Do("catalogue Blossom hood");
    EXPECT_EQ(fresh.substr(0, fresh.find('\n')), "0 locked 0 \"Plain head\"");
    EXPECT_EQ(fresh.substr(fresh.rfind('\n') + 1), "end");

    ASSERT_EQ(Do("set int \"Red hoodUnlocked\" 1"), "ok");
    ASSERT_EQ(Do("set int \"Red hoodUpgradeLevel\" 2"), "ok");
    EXPECT_EQ(Do("wear Blossom hood 1"), "ok");
    const std::string worn = Do("catalogue 0 HOOD");
    EXPECT_NE(worn.find("\n1 owned 14 \"Red hood\" worn\n"), std::string::npos) << worn;
    EXPECT_EQ(Do("field PlayerController.buffGold"), "1.14");
    // The other cat is not dressed by it.
    EXPECT_EQ(Do("catalogue Harle hood").find("worn"), std::string::npos);

    for (const char* bad : {"catalogue Tom hood", "catalogue Blossom hat", "wear Harle mask 7", "wear Harle mask -1",
                            "wear Harle mask x", "catalogue Blossom"})
        EXPECT_EQ(Do(bad).rfind("error: ", 0), 0u) << bad;
}

}  // namespace
}  // namespace zt
