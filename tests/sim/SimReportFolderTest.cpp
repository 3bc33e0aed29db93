// Reading a run folder: a malformed row is reported with its file and line, and the report
// then writes nothing at all.
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/tools/sim/SimReport.hpp"
#include "tests/sim/RunFolderFixture.hpp"

namespace zt::sim {
namespace {

namespace fs = std::filesystem;
using test::SampleRow;

// Gathers the names into a set because directory iteration has no fixed order; two snapshots of a
// folder then compare equal exactly when they hold the same names.
std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// Each case spoils one file and keeps the others well formed, so the error can only come from the
// row under test. The run must return false, name the place, and leave both the folder and the
// output stream as they were.
TEST(SimReportFolder, AMalformedRowNamesItsFileAndLineAndNothingIsWritten) {
    const std::string good = SampleRow(0, 0, 1, 0, 0) + SampleRow(60, 0, 1, 0, 10);
    struct Case {
        const char* what;
        std::string groups, samples, events;
        // A fragment to find, not the whole message.
        std::string expected;  // in the error
    };
    const std::string groups = "0,taps-cheapest,,,1,1,1\n";
    // Places read as file:line, with a column added when one field is at fault. Columns count
    // characters from 1: in "120,0,0,0,two" the level starts at 11. Equal times for a player are
    // refused as well as falling ones, and -1 is reported as negative although it also comes
    // before 60.
    const Case cases[] = {
        {"a missing column", "0,taps-cheapest,,,1,1\n", good, "", "groups.csv:2: 6 fields, the header has 7"},
        {"a group that is no file name", "../x,taps,,,1,1,1\n", good, "", "groups.csv:2:1: group \"../x\""},
        {"a group named twice", groups + groups, good, "", "groups.csv:3:1: group \"0\" appears twice"},
        {"a short sample row", groups, good + "120,0,1\n", "", "group-0.csv:4: 3 fields, the header has 13"},
        {"a level that is no number", groups, good + "120,0,0,0,two,0,0,0,0,0,0,0,20\n", "",
         "group-0.csv:4:11: \"level\" is not a whole number"},
        {"an open quote", groups, good + "\"120,0,0,0,1,0,0,0,0,0,0,0,20\n", "",
         "group-0.csv:4:1: a quote is not closed"},
        {"rows out of time order", groups, good + SampleRow(30, 0, 1, 0, 20), "",
         "group-0.csv:4: rows are not in order"},
        {"a repeated row", groups, good + SampleRow(60, 0, 1, 0, 10), "", "group-0.csv:4: rows are not in order"},
        {"gold earned going down", groups, good + SampleRow(120, 0, 1, 0, 5), "",
         "group-0.csv:4:27: gold_earned 5 is below the player's previous 10"},
        {"a negative time", groups, good + SampleRow(-1, 0, 1, 0, 20), "", "group-0.csv:4:1: \"-1\" may not be negative"},
        {"an event with no level", groups, good, "60,0,level:x\n", "group-0-events.csv:2:6: \"level:x\" names no level"},
        {"an unlock of nothing", groups, good, "30,0,unlock:\n", "group-0-events.csv:2:6: \"unlock:\" names no feature"},
    };
    for (const Case& c : cases) {
        test::RunFolderFixture f;
        f.Groups(c.groups);
        f.Samples("0", c.samples);
        f.Events("0", c.events);
        // Taken after the inputs are written, so any name added later comes from the report.
        const auto before = Names(f.Dir());
        std::ostringstream out;
        std::string error;
        EXPECT_FALSE(WriteSimReport(f.Dir(), out, &error)) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
        // Joining an empty name adds a trailing separator, so this looks for the folder's full
        // path in the message and not just the bare file name.
        EXPECT_NE(error.find((f.Dir() / "").string()), std::string::npos) << c.what << ": the path: " << error;
        EXPECT_EQ(Names(f.Dir()), before) << c.what;
        EXPECT_EQ(out.str(), "") << c.what;
    }
}

// Starts from an empty folder and adds files step by step, so each call fails on the next file it
// needs. With groups and samples present, the missing events file is still an error, and no
// summary is left behind.
TEST(SimReportFolder, AMissingFileIsNamed) {
    test::RunFolderFixture f;
    std::string error;
    std::ostringstream out;
    EXPECT_FALSE(WriteSimReport(f.Dir(), out, &error));
    EXPECT_NE(error.find("groups.csv"), std::string::npos) << error;

    f.Groups("0,taps-cheapest,,,1,1,1\n");
    f.Samples("0", SampleRow(0, 0, 1, 0, 0));
    EXPECT_FALSE(WriteSimReport(f.Dir(), out, &error));
    EXPECT_NE(error.find("group-0-events.csv"), std::string::npos) << error;
    EXPECT_FALSE(f.Has("summary.txt"));
}

// The header decides which column is which, and quotes keep the comma inside the content path from
// splitting it into two fields.
TEST(SimReportFolder, QuotedFieldsColumnOrderAndWindowsLineEndsAreRead) {
    test::RunFolderFixture f;
    // A content folder with a comma in its name, columns in another order, CRLF line ends.
    f.Write("groups.csv",
            "hours,group,players,seed,policy,remote,content\r\n"
            "1,0,1,1,idle,\"A=1;B=2\",\"/tmp/tables, tuned\"\r\n");
    // The samples keep plain line feeds while the other two files use CRLF, so both endings are
    // read in one run.
    f.Samples("0", SampleRow(0, 0, 1, 0, 0) + SampleRow(60, 0, 5, 0, 10));
    // The carriage return comes right after the closing quote and must count as part of the line
    // end, not of the field.
    f.Events("0", "60,0,\"level:5\"\r\n");
    std::ostringstream out;
    std::string error;
    ASSERT_TRUE(WriteSimReport(f.Dir(), out, &error)) << error;
    // The semicolon between the remote settings is printed as a space, and the quotes are gone
    // from both fields.
    EXPECT_NE(out.str().find("Group 0: idle, A=1 B=2, content /tmp/tables, tuned"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("0/1 never"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace zt::sim
