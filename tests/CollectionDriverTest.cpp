// The collection window played through the headless driver: opened from the window bar, an
// item bought and worn by pressing its card's controls, as a script would.
#include <gtest/gtest.h>

#include "tests/support/DriverFixture.hpp"

namespace zt {
namespace {

class CollectionDriverTest : public test::DriverFixture {
protected:
    void SetUp() override { StartGame(5, "2026-12-22T10:00:00"); }
};

TEST_F(CollectionDriverTest, TheWindowBarOpensTheCollectionAndACardIsBoughtAndWorn) {
    // Level and both currencies are saved first and the game is restarted, so that it comes up
    // with them and the purchase below can be paid.
    ASSERT_EQ(Do("set int Level 40"), "ok");
    ASSERT_EQ(Do("set int GoldCoin 100000"), "ok");
    ASSERT_EQ(Do("set int Diamond 100000"), "ok");
    ASSERT_EQ(Do("restart"), "ok");
    ASSERT_EQ(Do("press-bound ButtonWindowSetControl.ChangeWindow 2"), "ok");
    ASSERT_EQ(Do("frames 1"), "ok");
    EXPECT_EQ(Do("window"), "2");
    // The key holds a space, so it goes to the driver in quotes.
    EXPECT_EQ(Do("get int \"Plain faceUnlocked\""), "1") << "the default mask is owned once the window opens";

    const std::string card = "Canvas/WindowContent/CollectionWindow/Pages/Masks/List/Hero mask";
    EXPECT_EQ(Do("active \"" + card + "\""), "false") << "the masks page is not shown yet";
    ASSERT_EQ(Do("press Canvas/WindowContent/CollectionWindow/Tabs/Masks"), "ok");
    EXPECT_EQ(Do("active \"" + card + "/Locked\""), "true");
    // Finding "error: " at position 0 makes this a test of the answer's beginning, whatever reason
    // follows. The Own part is hidden while the item is locked.
    EXPECT_EQ(Do("press \"" + card + "/Own/Equip\"").rfind("error: ", 0), 0u) << "a locked item cannot be worn";
    Do("events");

    ASSERT_EQ(Do("press \"" + card + "/Locked/Unlock\""), "ok");
    EXPECT_EQ(Do("get int \"Hero maskUnlocked\""), "1");
    // The same card swaps its Locked part for its Own part straight away, with no frame in
    // between.
    EXPECT_EQ(Do("active \"" + card + "/Own\""), "true");
    EXPECT_EQ(Do("active \"" + card + "/Locked\""), "false");
    EXPECT_NE(Do("events").find("Unlock_Collection_Hero mask"), std::string::npos);

    ASSERT_EQ(Do("press \"" + card + "/Own/Equip\""), "ok");
    // Wearing replaces the cards at the end of the frame, so the labels are read one frame later.
    ASSERT_EQ(Do("frames 1"), "ok");
    EXPECT_EQ(Do("get int Mask-SetCurrentBlossom"), "1");
    EXPECT_EQ(Do("text \"" + card + "/Own/Equip/Label\""), "Worn");
    EXPECT_EQ(Do("text \"Canvas/WindowContent/CollectionWindow/Pages/Masks/List/Plain face/Own/Equip/Label\""), "Wear");
}

}  // namespace
}  // namespace zt
