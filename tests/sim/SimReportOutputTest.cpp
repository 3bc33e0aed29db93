// What the balance report leaves in the run folder: the gnuplot scripts and their data, the
// PNG plots where gnuplot is installed, index.html, and the same again from zoomtail-tools.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/tools/sim/SimReport.hpp"
#include "app/tools/sim/SimReportWriter.hpp"
#include "tests/sim/RunFolderFixture.hpp"
#include "tests/support/ChildProcess.hpp"

namespace zt::sim {
namespace {

using test::SampleRow;

// Walks the colon-separated PATH entries as a shell would and skips empty ones. An unset PATH is
// read as an empty string, so the loop never runs and the answer is false.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

// Two groups of three players over three minutes; group b's remote value is full of what
// HTML and gnuplot must both quote.
void SweepFixture(test::RunFolderFixture& f) {
    // Group b's value is CSV-quoted with its inner quote doubled, so once parsed it reads
    // Flow=<b>&"x'. The report tests look for that text, plain, escaped for HTML and quoted for
    // gnuplot.
    f.Groups("a,taps-cheapest,UnlockFeatureFlow=0,,3,7,0.05\n"
             "b,taps-cheapest,\"Flow=<b>&\"\"x'\",,3,7,0.05\n");
    // Both groups share the same samples: everyone starts at level 1, and from minute 1 player p
    // stands at level 1 + p. Gold grows by 100 * (p + 1) a minute, so player 2 has 900 at minute
    // 3.
    for (const char* g : {"a", "b"}) {
        std::string rows;
        for (int minute = 0; minute <= 3; ++minute)
            for (int p = 0; p < 3; ++p) rows += SampleRow(60.0 * minute, p, 1 + p * (minute > 0), minute > 1, 100.0 * minute * (p + 1));
        f.Samples(g, rows);
    }
    // In group a players 0 and 1 open the shop and player 2 never does; in group b only player 2
    // does. The percentiles and "never" counts expected below rest on these times.
    f.Events("a", "60,1,level:2\n60,2,level:3\n120,0,unlock:shop\n150,1,unlock:shop\n");
    f.Events("b", "60,1,level:2\n60,2,level:3\n170,2,unlock:shop\n");
}

TEST(SimReportOutput, GnuplotDrawsEachPlotFromTheScriptsAndDataBesideIt) {
    if (!OnPath("gnuplot")) GTEST_SKIP() << "gnuplot is not installed (scripts/install-deps.sh installs gnuplot-nox)";
    test::RunFolderFixture f;
    SweepFixture(f);
    std::ostringstream out;
    std::string error;
    ASSERT_TRUE(WriteSimReport(f.Dir(), out, &error)) << error;
    for (const char* plot : {"level-over-time", "gold-per-hour", "unlocks"}) {
        const std::string png = f.Read(std::string(plot) + ".png");
        EXPECT_GT(png.size(), 1000u) << plot << "\n" << out.str();
        // The first four bytes of the PNG signature. The hex escape ends at the P, which is not a
        // hex digit, so the literal is four characters long.
        EXPECT_EQ(png.substr(0, 4), "\x89PNG") << plot;
        EXPECT_TRUE(f.Has(std::string(plot) + ".gp")) << plot;
    }
    EXPECT_NE(out.str().find("plots drawn: level-over-time.png, gold-per-hour.png, unlocks.png\n"), std::string::npos)
        << out.str();
    const std::string html = f.Read("index.html");
    EXPECT_NE(html.find("<img src=\"level-over-time.png\""), std::string::npos);
    EXPECT_NE(html.find("<img src=\"unlocks.png\""), std::string::npos);
    EXPECT_EQ(html.find("Not drawn"), std::string::npos);
}

TEST(SimReportOutput, WithoutAWorkingGnuplotTheRestIsWrittenAndTheReasonGiven) {
    struct Case {
        const char* program;
        const char* note;
    };
    // The two ways drawing can fail: a program that cannot be found, and one that starts but does
    // no work. The standard "false" command ignores its arguments and exits with 1, so it stands
    // in for a gnuplot that rejects the first script.
    const Case cases[] = {
        {"zt-no-such-gnuplot", "is not installed"},
        {"false", "gnuplot exited with 1 on level-over-time.gp"},
    };
    for (const Case& c : cases) {
        test::RunFolderFixture f;
        SweepFixture(f);
        std::ostringstream out;
        std::string error;
        ASSERT_TRUE(SimReportWriter(PlotWriter(c.program)).Write(f.Dir(), out, &error)) << c.program << ": " << error;
        const size_t at = out.str().find(c.note);
        EXPECT_NE(at, std::string::npos) << c.program << ":\n" << out.str();
        // Searching on from just past the first hit proves the reason is not repeated for each of
        // the three plots. If the note was missing, at + 1 wraps to 0 and the search simply finds
        // nothing again.
        EXPECT_EQ(out.str().find(c.note, at + 1), std::string::npos) << c.program << ": said once\n" << out.str();
        EXPECT_NE(out.str().find("Group a: taps-cheapest, UnlockFeatureFlow=0"), std::string::npos) << out.str();
        // The scripts and data must exist even with no picture, so that the plots can still be
        // drawn later from the folder.
        for (const char* name : {"summary.txt", "index.html", "level-over-time.gp", "gold-per-hour.gp", "unlocks.gp",
                                 "level-a.dat", "level-b.dat", "gold-a.dat", "unlocks-b.dat"})
            EXPECT_TRUE(f.Has(name)) << c.program << ": " << name;
        EXPECT_FALSE(f.Has("level-over-time.png")) << c.program;
        const std::string html = f.Read("index.html");
        EXPECT_NE(html.find("Not drawn: "), std::string::npos) << c.program;
        EXPECT_EQ(html.find("<img"), std::string::npos) << c.program;
    }
}

// Data files give times in hours, so minute 1 is 0.0167. The band is p10, median and p90 with
// interpolation: levels 1, 2 and 3 give 1 + 0.2 = 1.20, then 2.00 and 2.80. The shop times 120 and
// 150 s give 123, 135 and 147 s, which are 0.0342, 0.0375 and 0.0408 hours.
TEST(SimReportOutput, PlotDataHoldsTheLevelBandAndScriptsQuoteTheLegend) {
    test::RunFolderFixture f;
    SweepFixture(f);
    std::ostringstream out;
    std::string error;
    ASSERT_TRUE(SimReportWriter(PlotWriter("zt-no-such-gnuplot")).Write(f.Dir(), out, &error)) << error;
    // At minute 1 the three players stand at levels 1, 2 and 3.
    EXPECT_NE(f.Read("level-a.dat").find("\n0.0167 1.20 2.00 2.80\n"), std::string::npos) << f.Read("level-a.dat");
    // Group b's shop: one player at 170 s; group a's: 120 and 150 s.
    EXPECT_NE(f.Read("unlocks-b.dat").find("\n1 0.0472 0.0472 0.0472\n"), std::string::npos) << f.Read("unlocks-b.dat");
    EXPECT_NE(f.Read("unlocks-a.dat").find("\n1 0.0342 0.0375 0.0408\n"), std::string::npos) << f.Read("unlocks-a.dat");
    const std::string gp = f.Read("level-over-time.gp");
    // In a single-quoted gnuplot string a quote is written twice, hence three at the end: two for
    // the one in the value and one that closes the title.
    EXPECT_NE(gp.find("title 'b: taps-cheapest, Flow=<b>&\"x'''"), std::string::npos) << gp;
    EXPECT_NE(gp.find("set xlabel 'game time (hours)'"), std::string::npos) << gp;
}

// The page must show the remote value as text and refer to nothing by absolute address. In the
// shop row p10, median and p90 are 123, 135 and 147 s, all of which round to two minutes, so the
// three cells are alike.
TEST(SimReportOutput, IndexHtmlEscapesTheFolderTextAndFetchesNothing) {
    test::RunFolderFixture f;
    SweepFixture(f);
    std::ostringstream out;
    std::string error;
    ASSERT_TRUE(SimReportWriter(PlotWriter("zt-no-such-gnuplot")).Write(f.Dir(), out, &error)) << error;
    const std::string html = f.Read("index.html");
    EXPECT_NE(html.find("Flow=&lt;b&gt;&amp;&quot;x&#39;"), std::string::npos) << html;
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("://"), std::string::npos);
    // The table's figures: group a's shop at 2:00 and 2:30 → median 2:15, rounded to 0:02.
    EXPECT_NE(html.find("<th scope=\"row\">unlock:shop</th><td>0:02</td><td>0:02</td><td>0:02</td><td>1/3 never</td>"),
              std::string::npos)
        << html;
}

TEST(SimReportOutput, ToolsRewriteTheReportFromTheFolderAloneTheSameEachTime) {
    test::RunFolderFixture f;
    SweepFixture(f);
    // The order matters: output is read to its end before Wait, which closes the pipe, and the
    // error text is taken before the child object goes out of scope, as its destructor deletes the
    // file behind it.
    auto run = [&](const std::string& dir, int& code, std::string& err) {
        test::ChildProcess child;
        EXPECT_TRUE(child.Spawn(test::BuiltProgram("zoomtail-tools"), {"sim-report", dir}));
        child.CloseInput();
        const std::string all = child.ReadAll();
        code = child.Wait();
        err = child.Errors();
        return all;
    };
    int code = -1;
    std::string err;
    const std::string first = run(f.Dir().string(), code, err);
    EXPECT_EQ(code, 0) << err;
    const std::string summary = f.Read("summary.txt");
    // Standard output begins with the very text saved in summary.txt; only the start is compared,
    // because more lines may follow it.
    EXPECT_EQ(first.substr(0, summary.size()), summary);
    EXPECT_NE(summary.find("Group b: taps-cheapest, Flow=<b>&\"x'"), std::string::npos) << summary;
    // Copies are taken before the second run overwrites the files, so a timestamp or an unstable
    // order in any of these four would show up as a difference.
    const std::string html = f.Read("index.html"), gp = f.Read("unlocks.gp"), dat = f.Read("gold-b.dat");
    run(f.Dir().string(), code, err);
    EXPECT_EQ(f.Read("summary.txt"), summary);
    EXPECT_EQ(f.Read("index.html"), html);
    EXPECT_EQ(f.Read("unlocks.gp"), gp);
    EXPECT_EQ(f.Read("gold-b.dat"), dat);

    // A folder that does not exist must end in exit code 1 and an error that names the file it
    // could not open.
    run((f.Dir() / "nothing-here").string(), code, err);
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find("error: cannot open"), std::string::npos) << err;
    EXPECT_NE(err.find("groups.csv"), std::string::npos) << err;
}

}  // namespace
}  // namespace zt::sim
