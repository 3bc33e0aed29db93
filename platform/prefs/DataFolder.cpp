/*
 * Works out the per-user data folder from the environment or the password database, and creates
 * folders on request. DefaultDataFolder only computes a path, which may be empty; EnsureFolder
 * rejects an empty path and creates what is missing.
 */
#include "platform/prefs/DataFolder.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zt {

namespace {

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may return -1 when the system states no limit, so a fixed size takes over.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, leaving `found` null. The path lies in
    // `buffer`, and returning a std::string copies it out in time.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return {};
}

void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

}  // namespace

std::string DefaultDataFolder() {
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/zoomtail";
    std::string home = HomeFolder();
    if (home.empty()) return {};
    if (home.size() > 1 && home.back() == '/') home.pop_back();
    return home + "/.local/share/zoomtail";
}

bool EnsureFolder(const std::string& folder, std::string* error) {
    if (folder.empty()) {
        SetError(error, "No data folder was given.");
        return false;
    }
    // Walk the path from the root, creating each missing part.
    std::size_t pos = 0;
    // For "/a/b" the parts are "/a" and then "/a/b": when no further slash is found, substr takes
    // the whole path and the loop ends.
    while (pos != std::string::npos) {
        pos = folder.find('/', pos + 1);
        std::string part = folder.substr(0, pos);
        if (part.empty() || part == "/") continue;
        struct stat st{};
        if (stat(part.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                SetError(error, "Cannot use the folder " + folder + ": " + part + " is not a folder.");
                return false;
            }
            continue;
        }
        // EEXIST is accepted because another process may create the folder after the stat above;
        // the final check confirms that the result is a folder.
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            SetError(error, "Cannot create the folder " + part + ": " + std::strerror(errno) + ".");
            return false;
        }
    }
    struct stat st{};
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        SetError(error, "Cannot create the folder " + folder + ".");
        return false;
    }
    return true;
}

}  // namespace zt
