#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/device/ContentFolders.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt {
namespace {

namespace fs = std::filesystem;

TEST(ContentFoldersTest, AnInstalledRootBesideTheBinaryComesFirstThenTheEnvironmentThenTheSourceTree) {
    test::TempFolder tmp("zt-install");
    ASSERT_FALSE(tmp.Path().empty());
    const std::string installed = tmp.Path() + "/usr", bare = tmp.Path() + "/build", file = tmp.Path() + "/odd";
    fs::create_directories(installed + "/bin");
    fs::create_directories(installed + "/share/zoomtail/data");
    fs::create_directories(bare + "/bin");
    // A file where the root would be is no install.
    fs::create_directories(file + "/bin");
    fs::create_directories(file + "/share");
    std::ofstream(file + "/share/zoomtail") << "x";
    struct Case {
        std::string exeFolder;
        const char* env;
        const char* sub;
        std::string expect;
    } cases[] = {
        {installed + "/bin", "/elsewhere/data", "data", installed + "/share/zoomtail/data"},
        // The whole root is chosen: its art even though only data/ exists yet.
        {installed + "/bin", nullptr, "art", installed + "/share/zoomtail/art"},
        // Debian's /usr/games finds the same root; the answer is the plain path.
        {installed + "/games", nullptr, "data", installed + "/share/zoomtail/data"},
        {bare + "/bin", "/elsewhere/data", "data", "/elsewhere/data"},
        {bare + "/bin", "", "data", "/src/content/data"},
        {bare + "/bin", nullptr, "art", "/src/content/art"},
        {file + "/bin", nullptr, "data", "/src/content/data"},
        {"", "/elsewhere/art", "art", "/elsewhere/art"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exeFolder + " " + (c.env ? c.env : "(unset)") + " " + c.sub);
        EXPECT_EQ(ChooseContentFolder(c.exeFolder, c.env, "/src/content", c.sub), c.expect);
    }
}

TEST(ContentFoldersTest, TheRunningProgramsFolderIsWhereItsBinaryIs) {
    std::error_code ec;
    EXPECT_TRUE(fs::equivalent(ExecutableFolder(), ZT_BUILD_DIR, ec)) << ExecutableFolder() << " " << ec.message();
    // A build-tree binary has no installed content beside it: the environment decides.
    setenv("ZT_CONTENT_FOLDERS_TEST", "/from/the/environment", 1);
    EXPECT_EQ(ContentFolder("data", "ZT_CONTENT_FOLDERS_TEST"), "/from/the/environment");
    unsetenv("ZT_CONTENT_FOLDERS_TEST");
    EXPECT_EQ(ContentFolder("art", "ZT_CONTENT_FOLDERS_TEST"), std::string(ZT_SOURCE_DIR) + "/content/art");
}

}  // namespace
}  // namespace zt
