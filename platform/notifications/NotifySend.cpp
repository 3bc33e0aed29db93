/*
 * Runs an external program for each notice and keeps track of the processes it starts. Show builds
 * the arguments with Command, spawns the program without waiting and records its pid in children_.
 * Reap later collects finished runs and logs failed ones; Show calls it first, so ended processes
 * do not pile up between notices. The destructor gives the remaining runs a short time, then kills
 * and collects them.
 */
#include "platform/notifications/NotifySend.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

extern char** environ;

namespace zt {

// For "/a::/b" this tries /a, skips the empty entry and tries /b; the first match wins. The last
// entry sets `start` past the end of the string, which ends the loop.
std::string NotifySend::Find(const std::string& searchPath, const std::string& name) {
    size_t start = 0;
    while (start <= searchPath.size()) {
        size_t end = searchPath.find(':', start);
        if (end == std::string::npos) end = searchPath.size();
        const std::string folder = searchPath.substr(start, end - start);
        // An empty entry means the current folder to a shell; a game does not run from there.
        if (!folder.empty()) {
            const std::string candidate = folder + "/" + name;
            struct stat st {};
            // Folders can carry the execute bit too, hence the regular-file test besides access().
            if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return "";
}

NotifySend::NotifySend(std::string program, std::string appName, std::string iconDir, LogFn log)
    : program_(std::move(program)), appName_(std::move(appName)), iconDir_(std::move(iconDir)), log_(std::move(log)) {}

// The two seconds are shared by all runs, not granted to each. With no children left the loop is
// skipped, so quitting is not delayed.
NotifySend::~NotifySend() {
    // notify-send hands the notice to the desktop and exits within a blink; give it a moment.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    Reap();
    while (!children_.empty() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Reap();
    }
    for (const pid_t child : children_) {
        kill(child, SIGKILL);
        // A killed process stays a zombie until it is waited for; the wait is repeated when a
        // signal interrupts it.
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    children_.clear();
}

// The first element is the program itself, as argv[0]. An icon whose file cannot be read is left
// out and the notice still goes ahead.
std::vector<std::string> NotifySend::Command(const std::string& title, const std::string& text,
                                             const std::string& icon) const {
    std::vector<std::string> args{program_, "--app-name=" + appName_};
    if (!iconDir_.empty() && !icon.empty()) {
        const std::string file = iconDir_ + "/" + icon + ".svg";
        if (access(file.c_str(), R_OK) == 0) args.push_back("--icon=" + file);
    }
    // "--" ends the options: a title or text starting with '-' stays a text.
    args.insert(args.end(), {"--", title, text});
    return args;
}

// True means the process was started, not that the notice appeared; a later failure is found by
// Reap.
bool NotifySend::Show(const std::string& title, const std::string& text, const std::string& icon) {
    Reap();
    std::vector<std::string> args = Command(title, text, icon);
    std::vector<char*> argv;
    // These pointers refer into the strings of `args`, which therefore must stay unchanged until
    // the spawn has returned.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // It reads nothing: the headless driver's commands arrive on standard input.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    // Signals the game ignores or blocks (a closed pipe, the stop signals) act as usual in it.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // Without these flags posix_spawn would ignore the mask and the default-signal set prepared
    // above.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t child = -1;
    // The error number is the return value, not errno, which is why strerror gets `rc`.
    const int rc = posix_spawn(&child, program_.c_str(), &files, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) {
        const std::string line = "notifications: " + program_ + " could not be started: " + std::strerror(rc);
        if (log_) log_(true, line);
        else std::fprintf(stderr, "%s\n", line.c_str());
        return false;
    }
    children_.push_back(child);
    return true;
}

void NotifySend::Reap() {
    // The index advances only past runs that are kept, since an erase moves the next pid into the
    // same slot.
    for (size_t i = 0; i < children_.size();) {
        int status = 0;
        const pid_t r = waitpid(children_[i], &status, WNOHANG);
        if (r == 0 || (r < 0 && errno == EINTR)) {
            ++i;
            continue;
        }
        // A pid that could not be waited for (r < 0) is dropped without a message, because its
        // status was not filled in. The logged number is the raw wait status: on Linux, exit code
        // 1 appears as 256.
        if (r > 0 && log_ && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            log_(true, "notifications: " + program_ + " failed to show a notice (status " + std::to_string(status) + ")");
        children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace zt
