// The balance report's figures: percentiles, time to each mark with the players who never got
// there counted apart, gold per hour at each level, and the table's text.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/tools/sim/Percentiles.hpp"
#include "app/tools/sim/ReportFormat.hpp"
#include "app/tools/sim/RunFolder.hpp"
#include "app/tools/sim/SimSummary.hpp"
#include "app/tools/sim/SummaryText.hpp"
#include "tests/sim/RunFolderFixture.hpp"

namespace zt::sim {
namespace {

using test::SampleRow;

// A failed read is recorded without stopping the test, since a function that returns a value
// cannot use the ASSERT macros. The summary is then made from whatever the folder holds.
SimSummary Read(const test::RunFolderFixture& f) {
    RunFolder folder;
    std::string error;
    EXPECT_TRUE(ReadRunFolder(f.Dir(), folder, &error)) << error;
    return Summarize(folder);
}

// Returns a reference into `rows`, so the summary must outlive it. A missing label fails the test
// but still has to return something, and the static empty row keeps that reference valid.
const MarkRow& RowNamed(const std::vector<MarkRow>& rows, const std::string& label) {
    for (const auto& r : rows)
        if (r.label == label) return r;
    ADD_FAILURE() << "no row " << label;
    static const MarkRow none;
    return none;
}

// The table line whose label is `label`.
std::string TextLine(const std::string& text, const std::string& label, size_t nth = 0) {
    std::istringstream in(text);
    std::string line;
    // The space after the label keeps "level 1" from matching "level 10". `nth` counts down only
    // on matching lines, because && stops before it otherwise, so 1 picks the second group's row.
    while (std::getline(in, line))
        if (line.rfind("  " + label + " ", 0) == 0 && nth-- == 0) return line;
    return "";
}

TEST(SimReportPercentiles, InterpolateBetweenRanksAndCoverOneAndTwoValues) {
    struct Case {
        std::vector<double> values;
        double p10, median, p90;
    };
    // With values sorted, rank (n - 1) p falls between two neighbours. For 600 and 1200 the p10
    // rank is 0.1, giving 600 + 0.1 * 600 = 660. For 7, 7, 7, 100 the p90 rank is 2.7, giving 7 +
    // 0.7 * 93 = 72.1.
    const Case cases[] = {
        {{600}, 600, 600, 600},                                // one player: every percentile is his
        {{1200, 600}, 660, 900, 1140},                         // two players, given out of order
        {{10, 20, 30, 40, 50}, 14, 30, 46},                    // rank (n - 1) p between neighbours
        {{7, 7, 7, 100}, 7, 7, 72.1},
    };
    for (const Case& c : cases) {
        const auto s = SpreadOf(c.values);
        ASSERT_TRUE(s.has_value());
        EXPECT_DOUBLE_EQ(s->p10, c.p10) << c.values.size() << " values";
        EXPECT_DOUBLE_EQ(s->median, c.median) << c.values.size() << " values";
        EXPECT_DOUBLE_EQ(s->p90, c.p90) << c.values.size() << " values";
    }
    // No values means no spread at all rather than zeros, which a reader could take for a real
    // time.
    EXPECT_FALSE(SpreadOf({}).has_value());
    // The extreme percentiles must land exactly on the first and last value, where there is no
    // further neighbour to interpolate with.
    EXPECT_DOUBLE_EQ(*Percentile({10, 20, 30}, 0), 10);
    EXPECT_DOUBLE_EQ(*Percentile({10, 20, 30}, 100), 30);
}

TEST(SimReportFormat, GameTimesAreRoundedToWholeMinutes) {
    // 5430 s is 90.5 minutes and the half rounds up to 1:31. 3599 s rounds to 60 minutes, which
    // must carry into the hour and not print as 0:60. Hours run on past a day, as 72:00 shows.
    const std::pair<double, const char*> cases[] = {
        {0, "0:00"}, {29, "0:00"}, {31, "0:01"}, {5430, "1:31"}, {3599, "1:00"}, {72 * 3600.0, "72:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(HoursMinutes(seconds), text) << seconds << " s";
    // The arguments are those who reached the mark and all players, while the cell shows the
    // difference: 64 - 57 = 7.
    EXPECT_EQ(NeverCell(57, 64), "7/64 never");
}

// Six players: four reach level 5 by its event at 10, 20, 30, 40 minutes, one jumps from 4 to
// 6 at 50 minutes with no level 5 event, one never gets there.
void LevelFixture(test::RunFolderFixture& f) {
    f.Groups("0,taps-cheapest,,,6,1,1\n");
    std::string rows;
    for (int p = 0; p < 6; ++p) rows += SampleRow(0, p, 1, 0, 0);
    rows += SampleRow(2940, 4, 4, 0, 0);
    // At 3000 s players 0 to 3 show level 5, player 4 shows 6 and player 5 shows 4. The fourth
    // value is the upgrade count, which only players 0 and 1 have, so player 1's first upgrade is
    // known from this sample alone.
    for (int p = 0; p < 6; ++p) rows += SampleRow(3000, p, p < 4 ? 5 : p == 4 ? 6 : 4, p == 0 ? 1 : p == 1 ? 2 : 0, 0);
    f.Samples("0", rows);
    f.Events("0",
             "600,0,level:5\n"
             "900,0,first_upgrade\n"
             "1200,1,level:5\n"
             "1800,2,level:5\n"
             "1800,5,level:4\n"
             "2400,3,level:5\n"
             "2940,4,level:4\n");
}

TEST(SimReportSummary, TimeToALevelIsSpreadOverThoseWhoReachedItAndTheRestCounted) {
    test::RunFolderFixture f;
    LevelFixture(f);
    const SimSummary s = Read(f);
    ASSERT_EQ(s.groups.size(), 1u);
    const GroupSummary& g = s.groups[0];
    EXPECT_EQ(g.players, 6u);

    // Player 4 has no level 5 event, so his time comes from the first sample at or above that
    // level, 50 minutes. The spread is then over 10, 20, 30, 40 and 50 minutes: p10 is 14, the
    // median 30 and p90 46. Player 5 is counted in `players` but not in the spread.
    const MarkRow& five = RowNamed(g.times, "level 5");
    EXPECT_EQ(five.reached, 5u);
    EXPECT_EQ(five.players, 6u);
    ASSERT_TRUE(five.spread);
    EXPECT_DOUBLE_EQ(five.spread->p10, 14 * 60.0);
    EXPECT_DOUBLE_EQ(five.spread->median, 30 * 60.0);
    EXPECT_DOUBLE_EQ(five.spread->p90, 46 * 60.0);

    // A level nobody reached still has its row, with a count of 0 and an empty spread, which the
    // text shows as dashes.
    EXPECT_EQ(RowNamed(g.times, "level 10").reached, 0u);
    EXPECT_FALSE(RowNamed(g.times, "level 10").spread);

    // Player 0's event at 15 minutes comes before his sample; player 1 has the sample alone.
    const MarkRow& upgrade = RowNamed(g.times, "first upgrade");
    EXPECT_EQ(upgrade.reached, 2u);
    ASSERT_TRUE(upgrade.spread);
    EXPECT_DOUBLE_EQ(upgrade.spread->median, (900 + 3000) / 2.0);

    const std::string text = SummaryText(s);
    std::string prose = text;  // the header's sentences are wrapped
    std::replace(prose.begin(), prose.end(), '\n', ' ');
    EXPECT_NE(prose.find("over the players who reached the mark"), std::string::npos) << text;
    const std::string line = TextLine(text, "level 5");
    // The spaces on both sides make the match a whole cell, so a longer time such as 10:14 cannot
    // pass for 0:14.
    EXPECT_NE(line.find(" 0:14 "), std::string::npos) << line;
    EXPECT_NE(line.find(" 0:30 "), std::string::npos) << line;
    EXPECT_NE(line.find(" 0:46 "), std::string::npos) << line;
    EXPECT_NE(line.find("1/6 never"), std::string::npos) << line;
    const std::string ten = TextLine(text, "level 10");
    EXPECT_NE(ten.find(" - "), std::string::npos) << ten;
    EXPECT_NE(ten.find("6/6 never"), std::string::npos) << ten;
}

TEST(SimReportSummary, GoldPerHourCountsWhatWasEarnedWhileAtEachLevel) {
    test::RunFolderFixture f;
    f.Groups("0,taps-cheapest,,,2,1,2\n");
    // Player 0 earns 1000 gold in his hour at level 1 and 6000 in his hour at level 2; player 1
    // earns twice as fast. The last sample at level 2 adds no time there.
    std::string rows;
    // Time and gold between two samples belong to the level at the earlier one. Player 0 goes from
    // 0 to 1000 gold in the hour before 3600 s, all at level 1, and from 1000 to 7000 in the hour
    // after, all at level 2.
    const double at[] = {0, 1800, 3600, 5400, 7200};
    const int level[] = {1, 1, 2, 2, 2};
    const double gold[] = {0, 500, 1000, 4000, 7000};
    for (int i = 0; i < 5; ++i)
        for (int p = 0; p < 2; ++p) rows += SampleRow(at[i], p, level[i], 0, gold[i] * (p + 1));
    f.Samples("0", rows);
    f.Events("0", "");
    const SimSummary s = Read(f);
    ASSERT_EQ(s.groups.size(), 1u);
    const GroupSummary& g = s.groups[0];
    EXPECT_EQ(g.goldLevels, (std::vector<int>{1, 2}));
    const MarkRow& one = RowNamed(g.gold, "gold/h at level 1");
    ASSERT_TRUE(one.spread);
    // The rates at level 1 are 1000 and 2000 gold an hour, so p10 is 1100, the median 1500 and p90
    // 1900. At level 2 they are 6000 and 12000, with a median of 9000.
    EXPECT_DOUBLE_EQ(one.spread->p10, 1100);
    EXPECT_DOUBLE_EQ(one.spread->median, 1500);
    EXPECT_DOUBLE_EQ(one.spread->p90, 1900);
    const MarkRow& two = RowNamed(g.gold, "gold/h at level 2");
    ASSERT_TRUE(two.spread);
    EXPECT_DOUBLE_EQ(two.spread->median, 9000);
    EXPECT_EQ(two.reached, 2u);

    const std::string line = TextLine(SummaryText(s), "gold/h at level 1");
    EXPECT_NE(line.find(" 1100.0 "), std::string::npos) << line;
    EXPECT_NE(line.find(" 1500.0 "), std::string::npos) << line;
    EXPECT_NE(line.find("0/2 never"), std::string::npos) << line;
}

TEST(SimReportSummary, EveryGroupListsEveryUnlockSoASweepLinesUp) {
    test::RunFolderFixture f;
    f.Groups("a,taps-cheapest,UnlockFeatureFlow=0,,2,1,1\n"
             "b,taps-cheapest,UnlockFeatureFlow=1,,2,1,1\n");
    const std::string rows = SampleRow(0, 0, 1, 0, 0) + SampleRow(0, 1, 1, 0, 0);
    f.Samples("a", rows);
    f.Samples("b", rows);
    f.Events("a", "600,0,unlock:shop\n660,1,unlock:shop\n1200,0,unlock:challenge_stages\n");
    f.Events("b", "1800,0,unlock:shop\n");
    const SimSummary s = Read(f);
    ASSERT_EQ(s.groups.size(), 2u);
    // The list is shared by the groups and is not alphabetical: shop, first opened at 600 s,
    // stands before challenge_stages, opened at 1200 s. Group b never opens the latter, yet must
    // keep a row for it.
    EXPECT_EQ(s.unlocks, (std::vector<std::string>{"shop", "challenge_stages"}));
    EXPECT_EQ(s.groups[1].Label(), "taps-cheapest, UnlockFeatureFlow=1");

    const MarkRow& late = RowNamed(s.groups[1].times, "unlock:shop");
    EXPECT_EQ(late.reached, 1u);
    ASSERT_TRUE(late.spread);
    EXPECT_DOUBLE_EQ(late.spread->median, 1800);
    EXPECT_EQ(RowNamed(s.groups[1].times, "unlock:challenge_stages").reached, 0u);

    const std::string text = SummaryText(s);
    const std::string shopB = TextLine(text, "unlock:shop", 1);
    EXPECT_NE(shopB.find(" 0:30 "), std::string::npos) << shopB;
    EXPECT_NE(shopB.find("1/2 never"), std::string::npos) << shopB;
    EXPECT_NE(TextLine(text, "unlock:challenge_stages", 1).find("2/2 never"), std::string::npos) << text;

    // Fixed widths: every row's "never" column starts at the same place, long labels or not.
    std::istringstream in(text);
    std::string line;
    size_t column = std::string::npos;
    while (std::getline(in, line)) {
        // Lines without a slash, such as headings, are not data rows. In a data row the cell
        // starts after the last double space before " never". The first such row sets the column
        // that the rest must match.
        const size_t at = line.find(" never");
        if (at == std::string::npos || line.find("/") == std::string::npos) continue;
        const size_t start = line.rfind("  ", at) + 2;
        if (column == std::string::npos) column = start;
        EXPECT_EQ(start, column) << line;
    }
    // Guards against an empty pass: had no row matched, the loop would have compared nothing.
    EXPECT_NE(column, std::string::npos);
}

}  // namespace
}  // namespace zt::sim
