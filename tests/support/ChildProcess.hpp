#pragma once
// Runs one of our programs as a child process for the tests that drive the real binaries:
// its standard input and output through pipes, its standard error into a file.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zt::test {

inline std::string BuiltProgram(const std::string& name) { return std::string(ZT_BUILD_DIR) + "/" + name; }

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() {
        if (pid_ > 0) Kill();
        if (!errPath_.empty()) unlink(errPath_.c_str());
    }

    // `env` entries ("NAME=value") are added; names in `unset` are removed first.
    bool Spawn(const std::string& exe, const std::vector<std::string>& args, const std::vector<std::string>& env = {},
               const std::vector<std::string>& unset = {}) {
        signal(SIGPIPE, SIG_IGN);  // a child that exits early must not take the test with it
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return false;
        char errPath[] = "/tmp/zt-child-err-XXXXXX";
        const int errFd = mkstemp(errPath);
        if (errFd < 0) return false;
        errPath_ = errPath;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            dup2(errFd, 2);
            close(in[1]);
            close(out[0]);
            for (const auto& u : unset) unsetenv(u.c_str());
            for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> argv{const_cast<char*>(exe.c_str())};
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(exe.c_str(), argv.data());
            _exit(127);
        }
        close(errFd);
        close(in[0]);
        close(out[1]);
        to_ = in[1];
        from_ = out[0];
        return pid_ > 0;
    }

    bool Send(const std::string& text) {
        return to_ >= 0 && write(to_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    void CloseInput() {
        if (to_ >= 0) close(to_);
        to_ = -1;
    }
    // One line of standard output without its newline; false at the end of output.
    bool ReadLine(std::string& line) {
        line.clear();
        char c;
        while (read(from_, &c, 1) == 1) {
            if (c == '\n') return true;
            line += c;
        }
        return !line.empty();
    }
    // Sends one command and returns its one-line answer ("" when the child is gone).
    std::string Ask(const std::string& command) {
        std::string answer;
        if (!Send(command + "\n") || !ReadLine(answer)) return "";
        return answer;
    }
    std::string ReadAll() {
        std::string all;
        char buf[4096];
        ssize_t n;
        while ((n = read(from_, buf, sizeof buf)) > 0) all.append(buf, static_cast<size_t>(n));
        return all;
    }
    std::string Errors() const {
        std::ifstream f(errPath_);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    void Kill() {
        if (pid_ > 0) kill(pid_, SIGKILL);
        Wait();
    }
    void Terminate() {
        if (pid_ > 0) kill(pid_, SIGTERM);
    }
    // Exit code, or 128 + the signal that ended it.
    int Wait() {
        if (pid_ <= 0) return exitCode_;
        CloseInput();
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        if (from_ >= 0) close(from_);
        from_ = -1;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return exitCode_;
    }

private:
    pid_t pid_ = -1;
    int to_ = -1, from_ = -1;
    int exitCode_ = -1;
    std::string errPath_;
};

}  // namespace zt::test
