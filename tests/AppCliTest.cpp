// The program as a player or a script starts it: options, no display, a foreign save file.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {

struct Result {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

// Runs the game with `args`, feeding `input`; DISPLAY and the SDL drivers are removed
// from the environment unless given in `env`.
Result RunGame(const std::vector<std::string>& args, const std::string& input = "",
               const std::vector<std::string>& env = {}) {
    const std::string exe = std::string(ZT_BUILD_DIR) + "/zoomtail";
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(in[1]);
        close(out[0]);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv{const_cast<char*>(exe.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    if (!input.empty() && write(in[1], input.data(), input.size()) < 0) {
    }
    close(in[1]);
    Result r;
    char buf[4096];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) r.output.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

std::string TempDir() {
    char t[] = "/tmp/zt-cli-XXXXXX";
    return mkdtemp(t);
}

TEST(AppCli, HelpAndVersionAndBadOptions) {
    Result help = RunGame({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
    Result version = RunGame({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, std::string("zoomtail ") + ZT_VERSION + "\n");
    EXPECT_NE(RunGame({"--seed", "x"}).exitCode, 0);
    EXPECT_NE(RunGame({"--now", "yesterday"}).exitCode, 0);
    EXPECT_NE(RunGame({"--bogus"}).exitCode, 0);
}

TEST(AppCli, WithNoDisplayTheGameSaysSoAndPointsAtHeadless) {
    const std::string dir = TempDir();
    Result r = RunGame({"--data-dir", dir});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_LT(r.exitCode, 128) << "crashed: " << r.output;
    EXPECT_NE(r.output.find("display"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
    std::filesystem::remove_all(dir);
}

TEST(AppCli, AForeignSaveFileIsNamedAndLeftUntouched) {
    const std::string dir = TempDir();
    const std::string save = dir + "/save.db";
    const std::string bytes = "{\"gold\": 12}\nnot a store\n";
    std::ofstream(save, std::ios::binary) << bytes;
    Result r = RunGame({"--headless", "--data-dir", dir}, "quit\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_LT(r.exitCode, 128) << "crashed: " << r.output;
    EXPECT_NE(r.output.find(save), std::string::npos) << r.output;
    std::ifstream f(save, std::ios::binary);
    std::stringstream now;
    now << f.rdbuf();
    EXPECT_EQ(now.str(), bytes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "side files were created";
    std::filesystem::remove_all(dir);
}

TEST(AppCli, HeadlessSessionAnswersEveryLineAndSavesAcrossRuns) {
    const std::string dir = TempDir();
    Result first = RunGame({"--headless", "--data-dir", dir, "--now", "2026-12-22T10:00:00"},
                           "set int GoldCoin 250000\nadvance 2\ntap 3\nadvance 1\nget int GoldCoin\nquit\n");
    EXPECT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("ok\nok\nok\nok\n250000\nok\n"), std::string::npos) << first.output;
    Result second = RunGame({"--headless", "--data-dir", dir}, "text GameMaster.goldText\n");
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_NE(second.output.find("250k\n"), std::string::npos) << second.output;
    std::filesystem::remove_all(dir);
}

}  // namespace
