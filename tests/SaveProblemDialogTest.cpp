// The window a player sees when the game cannot start on its save: a damaged save offers its
// newest good backup, which restores, and the game then runs on the backup's values with the
// damaged file kept aside; without a way back, only Quit, naming the file.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "app/lib/Game.hpp"
#include "app/lib/SaveProblemSession.hpp"
#include "platform/device/WallClock.hpp"
#include "platform/prefs/SqlitePrefStore.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class SaveProblemDialogTest : public ::testing::Test {
protected:
    test::TempFolder folder{"zt-save-problem"};
    std::string dir = folder.Path();

    std::unique_ptr<Game> Start(const char* now, bool backup = true, StartFailure* why = nullptr) {
        GameOptions o;
        o.dataDir = dir;
        o.headless = true;
        o.nowTicks = ParseLocalDateTime(now);
        o.backup = backup;
        std::string error;
        return Game::Create(std::move(o), &error, why);
    }
    // A session that wrote `gold` and enough filler that the file has pages to damage.
    void Play(const char* now, int gold, bool backup = true) {
        auto game = Start(now, backup);
        ASSERT_TRUE(game);
        for (int i = 0; i < 300; ++i) game->prefs().SetString("Filler" + std::to_string(i), std::string(80, 'x'));
        game->prefs().SetInt("GoldCoin", gold);
        game->Step();
        ASSERT_EQ(game->Quit(), "");
    }
    // Bytes flipped inside pages 5 and 6: SQLite's check fails, the header still says ours.
    std::string Damage() {
        const fs::path save = fs::path(dir) / "save.db";
        std::string bytes = ReadBytes(save);
        EXPECT_GT(bytes.size(), 8u * 512u);
        for (std::size_t i = 4 * 512 + 8; i < 6 * 512 && i < bytes.size(); ++i) bytes[i] = '\xee';
        std::ofstream(save, std::ios::binary | std::ios::trunc) << bytes;
        return bytes;
    }
    std::unique_ptr<SaveProblemSession> Refused(StartFailure expected) {
        StartFailure why = StartFailure::None;
        EXPECT_FALSE(Start("2026-12-22T12:00:00", true, &why));
        EXPECT_EQ(why, expected);
        std::string error;
        auto session = SaveProblemSession::Create(dir, "", why, &error);
        EXPECT_TRUE(session) << error;
        return session;
    }
};

TEST_F(SaveProblemDialogTest, ADamagedSaveOffersItsNewestBackupWhichRestoresAndTheGameRunsOnIt) {
    Play("2026-12-22T10:00:00", 1);
    Play("2026-12-22T11:30:15", 2);  // its start copies gold 1; it saves 2
    Play("2026-12-22T11:45:00", 3);  // its start copies gold 2 (the newest backup); it saves 3
    const std::string damaged = Damage();

    auto session = Refused(StartFailure::DamagedSave);
    ASSERT_TRUE(session);
    SaveProblemDialog& d = session->dialog();
    EXPECT_EQ(d.title->text, "Save damaged");
    EXPECT_EQ(d.backup->text, "Newest good backup,\nmade 2026-12-22 11:45:00");
    EXPECT_EQ(d.path->text, "backups/save-20261222-114500.db");
    EXPECT_TRUE(d.restoreButton->gameObject().ActiveInHierarchy());
    EXPECT_TRUE(d.quitButton->gameObject().ActiveInHierarchy());
    // The same dialog in Vietnamese, its date filled in.
    ASSERT_TRUE(session->localization().SetLanguage("vi"));
    EXPECT_EQ(d.title->text, "Bản lưu bị hỏng");
    EXPECT_EQ(d.backup->text, "Bản sao lưu tốt mới nhất,\nlúc 2026-12-22 11:45:00");
    ASSERT_TRUE(session->localization().SetLanguage("en"));
    EXPECT_EQ(ReadBytes(fs::path(dir) / "save.db"), damaged) << "showing the dialog changed the save";

    ASSERT_TRUE(session->engine().Press(*d.restoreButton));
    ASSERT_EQ(session->TakeAnswer(), SaveProblemDialog::Answer::Restore);
    std::string message;
    ASSERT_TRUE(session->Restore(&message)) << message;
    session.reset();

    // The damaged save was moved aside, byte for byte.
    bool keptAside = false;
    for (const auto& e : fs::directory_iterator(dir))
        keptAside = keptAside || (e.path().filename().string().rfind("save.db.replaced-", 0) == 0 &&
                                  ReadBytes(e.path()) == damaged);
    EXPECT_TRUE(keptAside);
    auto game = Start("2026-12-22T12:01:00");
    ASSERT_TRUE(game);
    game->Step();
    EXPECT_EQ(game->prefs().GetInt("GoldCoin", -1), 2);
    EXPECT_EQ(game->prefs().GetString("Filler299", ""), std::string(80, 'x'));
}

// Where there is no way back the dialog names the file and offers only Quit (Escape answers it).
TEST_F(SaveProblemDialogTest, WithNoWayBackOnlyQuitIsOfferedAndTheFileIsNamed) {
    struct Case {
        const char* what;
        StartFailure why;
        const char* title;
        const char* backupLine;
    };
    const Case cases[] = {
        {"damaged, no backup", StartFailure::DamagedSave, "Save damaged", "There is no backup. The file is:"},
        {"in use by another copy", StartFailure::SaveInUse, "Already running", ""},
        {"not a save of ours", StartFailure::UnreadableSave, "Save not readable", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::unique_ptr<SqlitePrefStore> holder;
        if (c.why == StartFailure::DamagedSave) {
            Play("2026-12-22T10:00:00", 1, false);
            Damage();
        } else if (c.why == StartFailure::SaveInUse) {
            std::string error;
            holder = SqlitePrefStore::Open(dir + "/save.db", &error);
            ASSERT_TRUE(holder) << error;
        } else {
            std::ofstream(dir + "/save.db", std::ios::binary) << "a text file where the save should be\n";
        }
        const std::string before = ReadBytes(fs::path(dir) / "save.db");
        auto session = Refused(c.why);
        ASSERT_TRUE(session);
        SaveProblemDialog& d = session->dialog();
        EXPECT_EQ(d.title->text, c.title);
        EXPECT_EQ(d.backup->text, c.backupLine);
        EXPECT_FALSE(d.restoreButton->gameObject().ActiveInHierarchy());
        EXPECT_TRUE(d.quitButton->gameObject().ActiveInHierarchy());
        EXPECT_EQ(d.path->text + d.pathMore->text, dir + "/save.db");
        // Restore is not there to press; Escape is Quit.
        EXPECT_FALSE(session->engine().Press(*d.restoreButton));
        session->Escape();
        EXPECT_EQ(session->TakeAnswer(), SaveProblemDialog::Answer::Quit);
        EXPECT_EQ(ReadBytes(fs::path(dir) / "save.db"), before);
        if (holder) holder->Close();
    }
}

TEST(SaveProblemDialog, ALongPathGoesOnTwoLinesBrokenAfterASlash) {
    struct Case {
        std::string path, first, second;
    };
    const Case cases[] = {
        {"/home/ana/.local/share/zoomtail/save.db", "/home/ana/.local/share/zoomtail/save.db", ""},
        {"/home/someone-with-a-long-name/.local/share/zoomtail/save.db", "/home/someone-with-a-long-name/.local/share/",
         "zoomtail/save.db"},
        {"/" + std::string(60, 'a') + "/save.db", "/" + std::string(20, 'a') + "..." + std::string(14, 'a') + "/save.db", ""},
        {std::string(50, 'b'), std::string(21, 'b') + "..." + std::string(22, 'b'), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto [first, second] = SaveProblemDialog::SplitPath(c.path, 46);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        EXPECT_LE(first.size(), 46u);
        EXPECT_LE(second.size(), 46u);
    }
}

}  // namespace
}  // namespace zt
