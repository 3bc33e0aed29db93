#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// test ends, even after an early failed assertion.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace zt::test {

class TempFolder {
public:
    explicit TempFolder(const char* prefix = "zt-test") {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        std::string pattern = (ec ? std::string("/tmp") : base.string()) + "/" + prefix + "-XXXXXX";
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        if (path_.empty()) return;
        namespace fs = std::filesystem;
        std::error_code ec;
        // Tests that make folders read-only get their write and search bits back first, or
        // those folders would stay behind.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace zt::test
