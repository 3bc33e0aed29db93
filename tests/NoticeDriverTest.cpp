// The `notices` driver command on a first launch, through a due notice and a restart days later.
#include <gtest/gtest.h>

#include "tests/support/DriverFixture.hpp"

namespace zt::test {
namespace {

class NoticeDriverTest : public DriverFixture {};

TEST_F(NoticeDriverTest, ListsTheRemindersAndForgetsTheDueAndTheOverdue) {
    // The fixture's own restart is already a second launch: it must not add to the list.
    StartGame(1, "2026-12-30T23:30:00");
    const std::string all = Do("notices");
    EXPECT_EQ(all,
              "\"Noti General 1\" 2026-12-31T02:30:00 \"Your cat is stretching on the treadmill. Come back and run!\"\n"
              "\"Noti General 2\" 2026-12-31T12:00:00 \"Gold piles up while you are away. Collect it now!\"\n"
              "\"Noti General 2.5\" 2026-12-31T18:00:00 \"Gold piles up while you are away. Collect it now!\"\n"
              "\"Noti General 3\" 2027-01-01T12:00:00 \"A new rival is waiting for a race. Are you faster?\"\n"
              "\"Noti General 4\" 2027-01-02T20:00:00 \"Your cat misses you. One more run before bed?\"\n"
              "\"Noti General 5\" 2027-01-03T12:00:00 \"New outfits are waiting in the wardrobe. Take a look!\"\n"
              "end");
    EXPECT_EQ(Do("get int FirstNoticeSend"), "1");
    ASSERT_EQ(Do("clock 2026-12-31T02:30:00"), "ok");
    ASSERT_EQ(Do("frames 1"), "ok");
    EXPECT_EQ(Do("notices").find("Noti General 1"), std::string::npos);
    // Back two days later: notices 2 to 4 fell due while the game was closed.
    ASSERT_EQ(Do("clock 2027-01-02T20:00:00"), "ok");
    ASSERT_EQ(Do("restart"), "ok");
    EXPECT_EQ(Do("notices"),
              "\"Noti General 5\" 2027-01-03T12:00:00 \"New outfits are waiting in the wardrobe. Take a look!\"\nend");
    EXPECT_EQ(Do("notices extra"), "error: usage: notices");
}

}  // namespace
}  // namespace zt::test
