#include "platform/device/DesktopUrlOpener.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#if defined(__unix__) || defined(__APPLE__)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zt {

bool DesktopUrlOpener::Open(const std::string& url) {
    // A URL that starts with '-' would read as an option of the opener.
    if (url.empty() || url[0] == '-') return false;
#if defined(__unix__) || defined(__APPLE__)
    std::vector<std::string> args = Command(url);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Double fork: the opener is reparented at once, so the game never waits and leaves
    // no zombie behind.
    const pid_t child = fork();
    if (child < 0) {
        std::fprintf(stderr, "url opener: fork failed: %s\n", std::strerror(errno));
        return false;
    }
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execvp(argv[0], argv.data());
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#else
    (void)url;
    return false;
#endif
}

}  // namespace zt
