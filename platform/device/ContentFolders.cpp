/*
 * Resolves a content subfolder by testing for an installed root beside the running program, then
 * falling back to the environment's or the source tree's path, neither of which is checked on
 * disk.
 */
#include "platform/device/ContentFolders.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zt {

namespace fs = std::filesystem;

std::string ExecutableFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return "";
    return exe.parent_path().string();
}

std::string ChooseContentFolder(const std::string& exeFolder, const char* envValue, const std::string& sourceRoot,
                                const std::string& sub) {
    if (!exeFolder.empty()) {
        // Lexically normal, so messages name /usr/share/zoomtail/data rather than /usr/bin/../share/…
        const fs::path root = (fs::path(exeFolder) / ZT_INSTALLED_CONTENT).lexically_normal();
        std::error_code ec;
        // Only the root is tested, not root/sub; with the error_code, a failed lookup counts as no
        // folder instead of throwing.
        if (fs::is_directory(root, ec)) return (root / sub).string();
    }
    // Returned as it is, without `sub` added.
    if (envValue && *envValue) return envValue;
    return sourceRoot + "/" + sub;
}

std::string ContentFolder(const std::string& sub, const char* envName) {
    return ChooseContentFolder(ExecutableFolder(), std::getenv(envName), std::string(ZT_SOURCE_DIR) + "/content", sub);
}

}  // namespace zt
