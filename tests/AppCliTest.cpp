// The program as a player or a script starts it: options, no display, a foreign save file.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/support/ChildProcess.hpp"
#include "tests/support/TempFolder.hpp"

namespace {

struct Result {
    // Stays -1 when the program could not be started, which no check for 0 accepts.
    int exitCode = -1;
    std::string out;     // standard output: the protocol in headless runs
    std::string output;  // standard output, then standard error
};

// Runs the game with `args`, feeding `input`, with no display and no SDL drivers set.
Result RunGame(const std::vector<std::string>& args, const std::string& input = "") {
    zt::test::ChildProcess child;
    Result r;
    if (!child.Spawn(zt::test::BuiltProgram("zoomtail"), args, {}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}))
        return r;
    // The whole input is sent and then closed, so a session without `quit` still meets end of
    // input. The output is read to its end before waiting, as a child blocked on a full pipe would
    // never exit.
    child.Send(input);
    child.CloseInput();
    r.out = child.ReadAll();
    r.exitCode = child.Wait();
    r.output = r.out + child.Errors();
    return r;
}

TEST(AppCli, HelpAndVersionAndBadOptions) {
    Result help = RunGame({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
    Result version = RunGame({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("zoomtail ") + ZT_VERSION + "\n");
    EXPECT_NE(RunGame({"--seed", "x"}).exitCode, 0);
    EXPECT_NE(RunGame({"--now", "yesterday"}).exitCode, 0);
    EXPECT_NE(RunGame({"--bogus"}).exitCode, 0);
}

TEST(AppCli, WithNoDisplayTheGameSaysSoAndPointsAtHeadless) {
    zt::test::TempFolder folder("zt-cli");
    const std::string dir = folder.Path();
    Result r = RunGame({"--data-dir", dir});
    EXPECT_NE(r.exitCode, 0);
    // By shell convention a death by signal n is reported as 128 + n, 139 for a segmentation
    // fault, so a lower code means the program ended by itself.
    EXPECT_LT(r.exitCode, 128) << "crashed: " << r.output;
    EXPECT_NE(r.output.find("display"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

TEST(AppCli, AForeignSaveFileIsNamedAndLeftUntouched) {
    zt::test::TempFolder folder("zt-cli");
    const std::string dir = folder.Path();
    const std::string save = dir + "/save.db";
    const std::string bytes = "{\"gold\": 12}\nnot a store\n";
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the game starts.
    std::ofstream(save, std::ios::binary) << bytes;
    Result r = RunGame({"--headless", "--data-dir", dir}, "quit\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_LT(r.exitCode, 128) << "crashed: " << r.output;
    EXPECT_NE(r.output.find(save), std::string::npos) << r.output;
    std::ifstream f(save, std::ios::binary);
    std::stringstream now;
    now << f.rdbuf();
    EXPECT_EQ(now.str(), bytes);
    // The one entry allowed is save.db itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "side files were created";
}

TEST(AppCli, HeadlessSessionAnswersEveryLineAndSavesAcrossRuns) {
    zt::test::TempFolder folder("zt-cli");
    const std::string dir = folder.Path();
    Result first = RunGame({"--headless", "--data-dir", dir, "--now", "2026-12-22T10:00:00"},
                           "set int GoldCoin 250000\nadvance 2\ntap 3\nadvance 1\nget int GoldCoin\nquit\n");
    EXPECT_EQ(first.exitCode, 0) << first.output;
    // One answer line for each of the six commands: the set, tap and two advance commands say ok,
    // `get` prints the value, `quit` says ok.
    EXPECT_EQ(first.out, "ok\nok\nok\nok\n250000\nok\n") << first.output;
    // No `quit` and no new amount here: the session ends with its input, and the gold must come
    // from the first run's save, shown shortened from 250000.
    Result second = RunGame({"--headless", "--data-dir", dir}, "text GameMaster.goldText\n");
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.out, "250k\n") << second.output;
}

}  // namespace
