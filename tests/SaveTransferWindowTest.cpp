// The settings window's "Export save" and "Import save" buttons, pressed the way a player
// presses them: the file in exports/, the values after an import, a bad file changing nothing.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/DriverFixture.hpp"

namespace zt {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class SaveTransferWindow : public test::DriverFixture {
protected:
    // Opens the settings window unless it is open, presses, and lets the frame answer it.
    std::string Press(const char* button) {
        if (Do("active Canvas/SettingWindow") != "true") {
            const std::string open = Do("press-bound CanvasComponentList.OpenSetting true");
            if (open != "ok") return open;
        }
        const std::string pressed = Do(std::string("press Canvas/SettingWindow/Panel/") + button);
        return pressed == "ok" ? Do("frames 1") : pressed;
    }
    std::string Status() { return Do("text Canvas/SettingWindow/Panel/TransferStatus"); }
    std::string Shown() { return Do("text Canvas/SettingWindow/Panel/TransferFile"); }
    fs::path Exports() const { return fs::path(dir) / "exports"; }
};

TEST_F(SaveTransferWindow, ExportNamesTheFileByTheClockAndImportBringsItsValuesBack) {
    StartGame(3, "2026-12-22T10:00:00");
    ASSERT_EQ(Do("set int GoldCoin 4321"), "ok");
    ASSERT_EQ(Do("set string \"Odd Text\" \"caf\xC3\xA9\""), "ok");
    ASSERT_EQ(Press("ExportSave"), "ok");
    const std::string shown = Shown();
    ASSERT_EQ(shown.rfind("exports/save-20261222-1000", 0), 0u) << shown;
    EXPECT_EQ(Status(), "Exported to");
    const fs::path file = fs::path(dir) / shown;
    ASSERT_TRUE(fs::exists(file));
    const std::string json = ReadBytes(file);
    EXPECT_NE(json.find("\"GoldCoin\""), std::string::npos);
    EXPECT_NE(json.find("4321"), std::string::npos);

    // Play on, then import: the save goes back to what the file holds.
    ASSERT_EQ(Do("set int GoldCoin 99"), "ok");
    ASSERT_EQ(Do("set int \"Only After\" 5"), "ok");
    ASSERT_EQ(Press("ImportSave"), "ok");
    EXPECT_EQ(Do("get int GoldCoin"), "4321");
    EXPECT_EQ(Do("get string \"Odd Text\""), "caf\xC3\xA9");
    EXPECT_EQ(Do("get int \"Only After\""), "absent");  // not in the file: gone
    EXPECT_EQ(Do("active Canvas/SettingWindow"), "true");
    EXPECT_EQ(Status(), "Imported from");
    EXPECT_EQ(Shown(), shown);
    // The replaced save was kept aside (a backup beside the start-up ones).
    int backups = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(dir) / "backups")) backups += entry.is_regular_file();
    EXPECT_GE(backups, 2);
    // And the import holds across a restart.
    ASSERT_EQ(Do("restart"), "ok");
    EXPECT_EQ(Do("get int GoldCoin"), "4321");
    // Two exports in the same second keep two files.
    ASSERT_EQ(Press("ExportSave"), "ok");
    const std::string first = Shown();
    ASSERT_EQ(Press("ExportSave"), "ok");
    EXPECT_NE(Shown(), first);
    EXPECT_TRUE(fs::exists(fs::path(dir) / Shown()));
}

TEST_F(SaveTransferWindow, ABadOrMissingFileChangesNothingAndSaysWhy) {
    StartGame(3, "2026-12-22T10:00:00");
    ASSERT_EQ(Press("ImportSave"), "ok");
    EXPECT_EQ(Status(), "No file to import in");
    EXPECT_EQ(Shown(), "exports/");

    ASSERT_EQ(Do("set int GoldCoin 77"), "ok");
    ASSERT_EQ(Press("ExportSave"), "ok");
    const fs::path good = fs::path(dir) / Shown();
    const std::string json = ReadBytes(good);
    ASSERT_EQ(Do("set int GoldCoin 88"), "ok");

    struct Bad {
        const char* what;
        std::string from, to, why;
    };
    const Bad bads[] = {
        {"fraction in an int", "\"value\": 77", "\"value\": 77.5", "GoldCoin"},
        {"newer format", "\"format\": 1", "\"format\": 2", "format 2"},
        {"not JSON", "{", "[", ""},
    };
    for (const Bad& bad : bads) {
        SCOPED_TRACE(bad.what);
        std::string text = json;
        const auto at = text.find(bad.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, bad.from.size(), bad.to);
        // Newest by its time: written after the good one.
        const fs::path badFile = Exports() / "save-bad.json";
        std::ofstream(badFile, std::ios::binary | std::ios::trunc) << text;
        fs::last_write_time(badFile, fs::last_write_time(good) + std::chrono::seconds(5));
        ASSERT_EQ(Press("ImportSave"), "ok");
        EXPECT_EQ(Status(), "Not imported, nothing changed:");
        const std::string why = Shown();
        EXPECT_FALSE(why.empty());
        EXPECT_NE(why.find(bad.why), std::string::npos) << why;
        EXPECT_EQ(Do("get int GoldCoin"), "88");
    }
    // Nothing was replaced on disk either: the next session still has the played value.
    ASSERT_EQ(Do("restart"), "ok");
    EXPECT_EQ(Do("get int GoldCoin"), "88");
}

// The reason is a term with its details filled in: it follows a language switch, and a file
// name shown after it does not turn back into the reason on the next switch.
TEST_F(SaveTransferWindow, TheReasonIsInThePlayersLanguageAndTheNextAnswerReplacesIt) {
    StartGame(3, "2026-12-22T10:00:00");
    ASSERT_EQ(Press("ExportSave"), "ok");
    std::string json = ReadBytes(fs::path(dir) / Shown());
    json.replace(json.find("\"format\": 1"), 11, "\"format\": 7");
    const fs::path newer = Exports() / "save-newer.json";
    std::ofstream(newer, std::ios::binary | std::ios::trunc) << json;
    fs::last_write_time(newer, fs::file_time_type::clock::now() + std::chrono::seconds(5));

    ASSERT_EQ(Do("press Canvas/SettingWindow/Panel/Vietnamese"), "ok");
    ASSERT_EQ(Press("ImportSave"), "ok");
    EXPECT_EQ(Status(), "Chưa nhập, không có gì thay đổi:");
    EXPECT_EQ(Shown(), "Bản lưu định dạng 7 quá mới (game: 1)");
    ASSERT_EQ(Do("press Canvas/SettingWindow/Panel/English"), "ok");
    EXPECT_EQ(Shown(), "Save format 7 is too new (game: 1)");

    fs::remove(newer);
    ASSERT_EQ(Press("ExportSave"), "ok");
    const std::string name = Shown();
    EXPECT_EQ(name.rfind("exports/save-", 0), 0u) << name;
    ASSERT_EQ(Do("press Canvas/SettingWindow/Panel/Vietnamese"), "ok");
    EXPECT_EQ(Shown(), name);
}

}  // namespace
}  // namespace zt
