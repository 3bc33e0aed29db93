// The quick sales as a script meets them: a refused buy's notice, its close, the day's sale,
// and the sale windows' own buy buttons through the simulated store.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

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

// Every key an offer can write; each sale must change exactly its own.
const char* const kOfferKeys[] = {"SilverBoost", "GoldBoost",  "Diamond_Pack", "Starter_Pack", "X2_Boost",
                                  "X3_Boost",    "X4_Boost",   "RemoveAds",    "AutorunUnlocked", "Diamond"};

struct SaleGrant {
    int sale;
    std::map<std::string, int> grant;  // added to the keys on Confirm
    bool owned;                        // its offer is owned afterwards, so the sale no longer shows
};

TEST_F(SaleDriverTest, ASaleBuyButtonGrantsOnlyWhenTheStoreConfirmsAndCancelKeepsTheSaleOpen) {
    StartGame(5, "2026-03-05T10:00:00");
    Do("frames 2");
    ASSERT_EQ(Do("consent accept"), "ok");
    auto keysNow = [this] {
        std::map<std::string, int> v;
        for (const char* k : kOfferKeys) {
            const std::string got = Do(std::string("get int ") + k);
            v[k] = got == "absent" ? 0 : std::stoi(got);
        }
        return v;
    };
    std::map<std::string, int> want = keysNow();
    const std::vector<SaleGrant> cases = {
        {0, {{"SilverBoost", 1}, {"X2_Boost", 1}}, true},
        {1, {{"GoldBoost", 1}, {"X3_Boost", 1}}, true},
        {2, {{"Diamond_Pack", 1}, {"X4_Boost", 1}, {"RemoveAds", 1}, {"AutorunUnlocked", 1}}, true},
        {3, {{"Diamond", 600}}, false},
        {4, {{"Diamond", 300}}, false},
    };
    for (const SaleGrant& c : cases) {
        SCOPED_TRACE("sale " + std::to_string(c.sale));
        const std::string sale = "Canvas/Sale" + std::to_string(c.sale);
        ASSERT_EQ(Do("sales show " + std::to_string(c.sale)), "ok");
        Do("frames 2");
        ASSERT_EQ(Do("active " + sale), "true");

        for (const char* refusal : {"cancel", "fail"}) {
            ASSERT_EQ(Do(std::string("purchase ") + refusal), "ok");
            ASSERT_EQ(Do("press " + sale + "/Panel/Buy"), "ok");
            Do("frames 2");
            EXPECT_EQ(keysNow(), want) << refusal << " granted something";
            EXPECT_EQ(Do("active " + sale), "true") << refusal;
        }

        ASSERT_EQ(Do("purchase ok"), "ok");
        ASSERT_EQ(Do("press " + sale + "/Panel/Buy"), "ok");
        Do("frames 2");
        for (const auto& [key, add] : c.grant) want[key] = key == "Diamond" ? want[key] + add : add;
        EXPECT_EQ(keysNow(), want);
        EXPECT_NE(Do("active " + sale), "true") << "the sale closes once bought";

        ASSERT_EQ(Do("sales show " + std::to_string(c.sale)), "ok");
        Do("frames 2");
        EXPECT_EQ(Do("active " + sale) == "true", !c.owned) << "an owned offer's sale stays away";
        if (!c.owned) {
            EXPECT_EQ(Do("key escape"), "closed");
        }
    }
}

}  // namespace
}  // namespace zt::test
