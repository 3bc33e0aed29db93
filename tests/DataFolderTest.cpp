/*
 * Checks how the per-user data folder is picked from the environment and how a folder path is
 * created on disk. The first two tests change XDG_DATA_HOME and HOME for the whole process and put
 * them back at scope end, so nothing else may read those variables at the same time. The last test
 * works on the real file system inside a temporary folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/prefs/DataFolder.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt {
namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one scope.
class EnvOverride {
public:
    EnvOverride(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string before the change, because setenv and unsetenv may invalidate the
        // pointer getenv returned. A variable that was unset leaves old_ empty, so the destructor
        // can tell "unset" from "set to nothing".
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvOverride() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolderTest, DefaultFolderFollowsXdgThenHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string expected;
    };
    const Case cases[] = {
        {"/srv/data", "/home/ann", "/srv/data/zoomtail"},
        {std::nullopt, "/home/ann", "/home/ann/.local/share/zoomtail"},
        {"", "/home/ann", "/home/ann/.local/share/zoomtail"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/zoomtail"},  // invalid, ignored
        {std::nullopt, "/home/ann/", "/home/ann/.local/share/zoomtail"},
    };
    for (const auto& c : cases) {
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        // Both overrides end with each pass of the loop, so every case starts from the original
        // environment.
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(DefaultDataFolder(), c.expected) << c.xdg.value_or("(unset)") << " / " << c.home.value_or("(unset)");
    }
}

TEST(DataFolderTest, WithoutHomeTheAccountsFolderIsUsed) {
    EnvOverride xdg("XDG_DATA_HOME", std::nullopt);
    EnvOverride home("HOME", std::nullopt);
    const std::string folder = DefaultDataFolder();
    // The folder now depends on the account running the test, so only its shape can be checked:
    // absolute, with the usual tail.
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_NE(folder.find("/.local/share/zoomtail"), std::string::npos) << folder;
}

TEST(DataFolderTest, EnsureFolderCreatesMissingPartsAndReportsWhatBlocks) {
    test::TempFolder folder("zt-folder");
    ASSERT_FALSE(folder.Path().empty());
    const std::string root = folder.Path();

    std::string error;
    const std::string nested = root + "/a/b c/zoomtail";
    ASSERT_TRUE(EnsureFolder(nested, &error)) << error;
    EXPECT_TRUE(fs::is_directory(nested));
    struct stat st{};
    ASSERT_EQ(stat(nested.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0700u);  // saves are private to the player
    EXPECT_TRUE(EnsureFolder(nested + "/", &error)) << error;  // already there

    // The temporary stream closes at the end of this statement, so a regular file stands in the
    // middle of the next path.
    std::ofstream(root + "/file") << "x";
    EXPECT_FALSE(EnsureFolder(root + "/file/zoomtail", &error));
    EXPECT_NE(error.find(root + "/file"), std::string::npos) << error;

    EXPECT_FALSE(EnsureFolder("", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace zt
