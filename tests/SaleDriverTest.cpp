// The quick sales as a script meets them: a refused buy's notice, its close, the day's sale.
#include <algorithm>
#include <string>

#include "tests/support/DriverFixture.hpp"

namespace zt::test {
namespace {

class SaleDriverTest : public DriverFixture {
protected:
    // The sale index the `sales` line reports as the only one taken today.
    static std::string TakenOne(const std::string& line) {
        const auto at = line.find("; taken ");
        return at == std::string::npos ? "" : line.substr(at + 8, 1);
    }
};

TEST_F(SaleDriverTest, ClosingANoticeOffersTheDaysSaleOncePerLocalDate) {
    StartGame(3, "2026-03-05T10:00:00");
    Do("frames 2");
    ASSERT_EQ(Do("consent accept"), "ok");
    const std::string fresh = Do("sales");
    EXPECT_EQ(fresh.substr(0, 9), "rotation ");
    EXPECT_NE(fresh.find("; taken none; last check never"), std::string::npos) << fresh;

    ASSERT_EQ(Do("sales notice gold"), "ok");
    Do("frames 2");
    EXPECT_EQ(Do("key escape"), "closed");  // the notice's close: the day's first refused buy
    Do("frames 2");
    const std::string first = Do("sales");
    const std::string taken = TakenOne(first);
    ASSERT_FALSE(taken.empty()) << first;
    EXPECT_NE(first.find("last check 2026-03-05T10:00:"), std::string::npos) << first;
    EXPECT_EQ(Do("active Canvas/Sale" + taken), "true");
    EXPECT_EQ(Do("key escape"), "closed");

    // The same day number a month later is another day: the rotation is whole again.
    ASSERT_EQ(Do("clock 2026-04-05T09:00:00"), "ok");
    ASSERT_EQ(Do("sales notice diamond"), "ok");
    Do("frames 2");
    EXPECT_EQ(Do("key escape"), "closed");
    Do("frames 2");
    const std::string second = Do("sales");
    EXPECT_NE(second.find("last check 2026-04-05T09:00:"), std::string::npos) << second;
    const std::string rotation = second.substr(0, second.find(';'));
    EXPECT_EQ(std::count(rotation.begin(), rotation.end(), ' '), 3) << second << ": three sales still to come";
}

}  // namespace
}  // namespace zt::test
