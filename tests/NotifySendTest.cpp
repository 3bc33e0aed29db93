// Showing a due notice through notify-send: the texts as arguments of their own (no shell),
// every run reaped, a hanging run ended at quit. A stand-in notify-send in a temporary folder
// records what it was given.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/lib/Game.hpp"
#include "content/CatArt.hpp"
#include "platform/notifications/DesktopNotifications.hpp"
#include "platform/notifications/NotifySend.hpp"
#include "platform/prefs/MemoryPrefStore.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt::test {
namespace {

namespace fs = std::filesystem;

// The tests put a small shell script in the place of notify-send and let NotifySend, or a whole
// Game, start it. The script writes its arguments to a file named after its own process id, so one
// folder listing yields both what was passed and which processes ran. Calls reads those files
// back, and ExpectGone then checks that the processes have ended and been reaped. Order matters: a
// run is waited for first, then the sender is destroyed or the game quits, and the process checks
// come last.
class NotifySendTest : public ::testing::Test {
protected:
    // Declared ahead of bin and calls because their initializers read its path, and members are
    // initialized in declaration order.
    TempFolder folder{"zt-notify-send"};
    std::string bin = folder.Path() + "/bin";
    std::string calls = folder.Path() + "/calls";
    std::vector<std::string> errors;

    void SetUp() override {
        fs::create_directories(bin);
        fs::create_directories(calls);
    }
    // A notify-send that writes its arguments, NUL-separated, to calls/PID, then runs `then`.
    void FakeProgram(const std::string& then = "exit 0", const std::string& name = "notify-send") {
        const std::string file = bin + "/" + name;
        // printf repeats its format for each argument, and an argument can't contain a NUL, so
        // texts with newlines or quotes come back whole. The stream is a temporary that closes at
        // the end of this statement; Linux refuses to run a file that is still open for writing.
        std::ofstream(file) << "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" << calls << "'/$$\n" << then << "\n";
        fs::permissions(file, fs::perms::owner_all);
    }
    // pid -> its arguments.
    std::map<pid_t, std::vector<std::string>> Calls() const {
        std::map<pid_t, std::vector<std::string>> out;
        for (const auto& f : fs::directory_iterator(calls)) {
            std::ifstream in(f.path(), std::ios::binary);
            std::vector<std::string> args;
            std::string a;
            while (std::getline(in, a, '\0')) args.push_back(a);
            out[static_cast<pid_t>(std::stol(f.path().filename().string()))] = args;
        }
        return out;
    }
    // Polls for up to 500 x 10 ms, about 5 seconds, and returns without failing when time is up,
    // so callers check the count themselves. A file counts as soon as the shell's redirection
    // creates it, possibly before its text is written.
    void WaitForCalls(size_t n) const {
        for (int i = 0; i < 500 && Calls().size() < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    static void ExpectGone(pid_t pid) {
        // Reaped, not a zombie: a zombie still answers kill(pid, 0).
        EXPECT_EQ(kill(pid, 0), -1) << pid;
        EXPECT_EQ(errno, ESRCH);
        // Asks about children in general, not just this pid: ECHILD means that the test process
        // has none left. So call this after all runs are over, since one still alive would make
        // waitpid return 0.
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
        EXPECT_EQ(errno, ECHILD);
    }
    NotifySend::LogFn Log() {
        return [this](bool isError, const std::string& line) {
            if (isError) errors.push_back(line);
        };
    }
};

TEST_F(NotifySendTest, FindsOnlyAnExecutableFileOnTheSearchPath) {
    const std::string other = folder.Path() + "/other";
    fs::create_directories(other + "/notify-send");                   // a folder of that name
    fs::create_directories(folder.Path() + "/plain");
    std::ofstream(folder.Path() + "/plain/notify-send") << "#!/bin/sh\n";  // not executable
    FakeProgram();
    const std::string plain = folder.Path() + "/plain";
    // The second path puts empty entries, a folder called notify-send and a file without execute
    // permission ahead of the real program, and the search has to pass over each of them. The
    // third has just the two unsuitable candidates.
    const std::pair<std::string, std::string> cases[] = {
        {bin, bin + "/notify-send"},
        {"::" + other + ":" + plain + ":" + bin + ":", bin + "/notify-send"},
        {other + ":" + plain, ""},
        {"", ""},
    };
    for (const auto& [searchPath, found] : cases) EXPECT_EQ(NotifySend::Find(searchPath), found) << searchPath;
}

TEST_F(NotifySendTest, TextsArriveAsTheirOwnArgumentsAndNoChildIsLeft) {
    FakeProgram();
    const std::string icons = folder.Path() + "/icons";
    fs::create_directories(icons);
    std::ofstream(icons + "/icon_1.svg") << "<svg/>";
    // Starts like an option and holds a command substitution, backticks, quotes and a newline. If
    // a shell ever read it, the touch would leave a file named pwned, which is looked for at the
    // end.
    const std::string hostile = "-x $(touch " + folder.Path() + "/pwned); `id` ; \"quoted\"\nline two";
    {
        NotifySend send(bin + "/notify-send", "Zoomtail", icons, Log());
        ASSERT_TRUE(send.Show("Zoomtail - Purrloop ", hostile, "icon_1"));
        // A title that looks like an option, with an icon name that has no file. The expected
        // arguments below have no --icon at all for this run.
        ASSERT_TRUE(send.Show("--help", "plain", "no_such_icon"));
        WaitForCalls(2);
    }
    const auto got = Calls();
    ASSERT_EQ(got.size(), 2u);
    std::vector<std::vector<std::string>> args;
    for (const auto& [pid, a] : got) {
        ExpectGone(pid);
        args.push_back(a);
    }
    const std::vector<std::string> withIcon{"--app-name=Zoomtail", "--icon=" + icons + "/icon_1.svg", "--",
                                            "Zoomtail - Purrloop ", hostile};
    const std::vector<std::string> withoutIcon{"--app-name=Zoomtail", "--", "--help", "plain"};
    // The map is sorted by pid, and neither the pids nor the scheduling promise the order in which
    // Show was called, so both orders are accepted.
    EXPECT_TRUE((args[0] == withIcon && args[1] == withoutIcon) || (args[1] == withIcon && args[0] == withoutIcon));
    EXPECT_FALSE(fs::exists(folder.Path() + "/pwned"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(NotifySendTest, ARunThatHangsIsEndedAtQuitAndAMissingProgramIsReported) {
    // With exec the sleep takes over the shell's process, so the recorded pid is that of the
    // hanging program itself.
    FakeProgram("exec sleep 60");
    const auto start = std::chrono::steady_clock::now();
    {
        NotifySend send(bin + "/notify-send", "Zoomtail", "", Log());
        ASSERT_TRUE(send.Show("t", "x", ""));
        WaitForCalls(1);
        // Reap collects finished runs without waiting for the others, so the sleeping one is still
        // counted afterwards. Ending it is left to the destructor at the close of this block.
        send.Reap();
        EXPECT_EQ(send.Running(), 1u);
    }
    // Well under the 60 seconds of the sleep, so passing means the run was ended, not waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    ASSERT_EQ(Calls().size(), 1u);
    ExpectGone(Calls().begin()->first);

    NotifySend missing(bin + "/not-there", "Zoomtail", "", Log());
    EXPECT_FALSE(missing.Show("t", "x", ""));
    // Exactly one line also shows that ending the hanging run above was not logged as an error.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("not-there"), std::string::npos);
}

// The window's game finds notify-send on PATH and shows notice 1 when it falls due.
TEST_F(NotifySendTest, TheGameShowsADueReminderThroughNotifySendOnPath) {
    FakeProgram();
    const char* oldPath = getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
    auto store = std::make_unique<MemoryPrefStore>();
    store->SetInt("TutorialAtStart", 5);
    GameOptions options;
    options.dataDir = folder.Path() + "/data";
    fs::create_directories(options.dataDir);
    options.store = std::move(store);
    options.nowTicks = ParseLocalDateTime("2026-12-30T23:30:00");
    std::string error;
    auto game = Game::Create(std::move(options), &error);
    setenv("PATH", saved.c_str(), 1);
    ASSERT_TRUE(game) << error;
    game->Step();
    ASSERT_EQ(game->notifications().Scheduled().size(), 6u);
    // Copied now, because the entry leaves the list once the notice is shown.
    const std::string text = game->notifications().Scheduled()[0].notice.text;
    // One second early nothing may leave the list; at exactly 02:30:00 the first notice does, so
    // the due time itself counts as due.
    game->steppedClock()->Set(*ParseLocalDateTime("2026-12-31T02:29:59"));
    game->Step();
    EXPECT_EQ(game->notifications().Scheduled().size(), 6u);
    game->steppedClock()->Set(*ParseLocalDateTime("2026-12-31T02:30:00"));
    game->Step();
    EXPECT_EQ(game->notifications().Scheduled().size(), 5u);
    // The game object still exists during the process checks below, so it is Quit, not the
    // destructor, that has to leave no child behind.
    EXPECT_EQ(game->Quit(), "");
    WaitForCalls(1);
    const auto got = Calls();
    ASSERT_EQ(got.size(), 1u);
    ExpectGone(got.begin()->first);
    EXPECT_EQ(got.begin()->second,
              (std::vector<std::string>{"--app-name=Zoomtail", "--icon=" + CatArt::DefaultArtDir() + "/icons/icon_1.svg",
                                        "--", "Zoomtail - Purrloop ", text}));
}

}  // namespace
}  // namespace zt::test
