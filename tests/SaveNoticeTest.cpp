// The notice over the room while the save cannot be written, as a script sees it.
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/lib/Game.hpp"
#include "app/lib/HeadlessDriver.hpp"
#include "app/lib/SaveNotice.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/localization/Localization.hpp"
#include "platform/prefs/MemoryPrefStore.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt {
namespace {

// A store whose writes fail while the test says so, as a disk that fills and empties again.
class SwitchedStore : public MemoryPrefStore {
public:
    explicit SwitchedStore(std::shared_ptr<std::string> error) : error_(std::move(error)) {}
    std::string LastError() const override { return *error_; }

private:
    std::shared_ptr<std::string> error_;
};

TEST(SaveNoticeTest, ShowsWhileWritesFailAndGoesWhenTheyWorkAgain) {
    test::TempFolder dir("zt-notice");
    auto error = std::make_shared<std::string>();
    HeadlessDriver driver([&] {
        GameOptions o;
        o.dataDir = dir.Path();
        o.headless = true;
        o.store = std::make_unique<SwitchedStore>(error);
        return o;
    });
    std::string startError;
    ASSERT_TRUE(driver.Start(&startError)) << startError;
    const auto shown = [&] { return driver.Execute("active Canvas/SaveNotice"); };
    const auto reads = [&] { return driver.Execute("text Canvas/SaveNotice/Label"); };

    ASSERT_EQ(driver.Execute("frames 2"), "ok");
    EXPECT_EQ(shown(), "false");
    *error = "Could not save the game to save.db: the disk is full. Your progress is kept and saving will be retried.";
    ASSERT_EQ(driver.Execute("frames 1"), "ok");
    EXPECT_EQ(shown(), "true");
    EXPECT_EQ(reads(), "Your progress can't be saved:\nthe disk is full");
    // It stays while the failure lasts, and follows the language.
    ASSERT_EQ(driver.Execute("frames 30"), "ok");
    ASSERT_TRUE(driver.game()->localization().SetLanguage("vi"));
    ASSERT_EQ(driver.Execute("frames 1"), "ok");
    EXPECT_EQ(shown(), "true");
    EXPECT_EQ(reads(), "Không thể lưu tiến trình\ncủa bạn: ổ đĩa đã đầy");
    ASSERT_TRUE(driver.game()->localization().SetLanguage("en"));
    // Another failure reads differently: the disk is not to blame.
    *error = "Could not save the game to save.db: the file or its folder is read-only.";
    ASSERT_EQ(driver.Execute("frames 1"), "ok");
    EXPECT_EQ(reads(), "Your progress can't be\nsaved right now");
    error->clear();
    ASSERT_EQ(driver.Execute("frames 1"), "ok");
    EXPECT_EQ(shown(), "false");
    // It comes back if the disk fills again.
    *error = "Could not save the game: the disk is full.";
    ASSERT_EQ(driver.Execute("frames 3"), "ok");
    EXPECT_EQ(shown(), "true");
    EXPECT_EQ(reads(), "Your progress can't be saved:\nthe disk is full");
    error->clear();
    EXPECT_EQ(driver.Execute("quit"), "ok");
}

TEST(SaveNoticeTest, ReadsTheDiskOnlyWhenTheDiskIsFull) {
    EXPECT_STREQ(SaveNotice::TermFor("Could not save the game to x: the disk is full."), "SaveFailedDiskFull");
    EXPECT_STREQ(SaveNotice::TermFor("Could not save the game to x: permission denied"), "SaveFailed");
}

}  // namespace
}  // namespace zt
