// The save tools a player reaches from the command line: start-up backups and their
// rolling rule, restoring one when the save is damaged, export to JSON and import.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/prefs/SaveBackups.hpp"
#include "platform/prefs/SaveTransfer.hpp"
#include "tests/support/ChildProcess.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    // Stays -1 when the program cannot be started, so a check for exit code 0 fails.
    int exitCode = -1;
    std::string out, err;
};

// Runs the built program once, with the whole script as its input. Closing the input marks the
// script's end, and the output is read to its end before the wait, because a child blocked on a
// full pipe would never exit.
Outcome Game(const std::vector<std::string>& args, const std::string& input = "") {
    test::ChildProcess child;
    Outcome r;
    if (!child.Spawn(test::BuiltProgram("zoomtail"), args)) return r;
    child.Send(input);
    child.CloseInput();
    r.out = child.ReadAll();
    r.exitCode = child.Wait();
    r.err = child.Errors();
    return r;
}

std::string ReadBytes(const std::string& path) {
    // Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SaveTools, ADamagedSaveIsLeftAsItIsAndItsNewestBackupRestoresIt) {
    test::TempFolder dir("zt-backup");
    const std::string data = dir.Path();
    std::string script;
    // 300 values of 80 characters are 24,000 bytes, well over the eight 512-byte pages that the
    // damage below asks for.
    for (int i = 0; i < 300; ++i) script += "set string Filler" + std::to_string(i) + " " + std::string(80, 'x') + "\n";
    script += "set int GoldCoin 4321\nquit\n";
    ASSERT_EQ(Game({"--headless", "--data-dir", data}, script).exitCode, 0);
    // The next start copies the save with everything in it.
    ASSERT_EQ(Game({"--headless", "--data-dir", data}, "quit\n").exitCode, 0);

    const std::string save = data + "/save.db";
    std::string bytes = ReadBytes(save);
    ASSERT_GT(bytes.size(), 8u * 512u);
    // Pages count from 1, so page 5 starts at byte 2048. Bytes 2056 to 3071 are overwritten, while
    // page 1 with the file's header stays whole and the file is still recognised as a save.
    for (std::size_t i = 4 * 512 + 8; i < 6 * 512; ++i) bytes[i] = '\xee';  // inside pages 5 and 6
    std::ofstream(save, std::ios::binary | std::ios::trunc) << bytes;

    // The refusal has to give the player the way out: what is wrong, where the backup lies and
    // which option restores it. The save itself must not be touched.
    Outcome refused = Game({"--headless", "--data-dir", data}, "quit\n");
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_NE(refused.err.find("damaged"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find(data + "/backups/save-"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("--restore-backup"), std::string::npos) << refused.err;
    EXPECT_EQ(ReadBytes(save), bytes);

    Outcome listed = Game({"--data-dir", data, "--list-backups"});
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_NE(listed.out.find("1  "), std::string::npos) << listed.out;

    Outcome restored = Game({"--data-dir", data, "--restore-backup"});
    EXPECT_EQ(restored.exitCode, 0) << restored.err;
    // The damaged save was moved aside, not deleted.
    bool keptAside = false;
    // The name's ending is not fixed, so the folder is searched for the prefix, and the contents
    // must match the damaged bytes exactly.
    for (const auto& e : fs::directory_iterator(data)) {
        keptAside = keptAside || (e.path().filename().string().rfind("save.db.replaced-", 0) == 0 &&
                                  ReadBytes(e.path().string()) == bytes);
    }
    EXPECT_TRUE(keptAside);
    Outcome after = Game({"--headless", "--data-dir", data}, "get int GoldCoin\nget string Filler299\nquit\n");
    // Each command answers with one line, the last "ok" being the answer to quit. The values come
    // from the copy made as the second run started.
    EXPECT_EQ(after.out, "4321\n" + std::string(80, 'x') + "\nok\n") << after.err;
}

TEST(SaveTools, BackupsKeepTheLastFiveLaunchesAndOnePerDayForAWeek) {
    test::TempFolder dir("zt-backup");
    const SaveBackups backups(dir.Path());
    fs::create_directories(backups.Folder());
    const std::vector<std::string> stamps = {
        "20240110-090000", "20240110-080000", "20240110-070000", "20240109-230000", "20240109-220000",
        "20240109-210000",                     // a sixth launch, but not the newest of its day: goes
        "20240108-100000", "20240108-090000",  // the newest of the 8th stays, the other goes
        "20240104-120000",                     // 6 days back: stays
        "20240103-120000",                     // 7 days back: goes
    };
    for (const auto& s : stamps) {
        std::string error;
        // An empty path means failure, with the reason in error. The files written here hold only
        // their stamp as text, so the rule is tested on names and not on real saves.
        const std::string path = backups.NextPath(s, &error);
        ASSERT_FALSE(path.empty()) << error;
        std::ofstream(path) << s;
    }
    // A file that is not a backup must survive the pruning.
    std::ofstream(dir.Path() + "/backups/notes.txt") << "mine";
    // The day passed in counts as the first of the seven, so the week reaches back to 20240104.
    // Seven of the ten files stay: the five newest launches, then the newest of the 8th and the
    // only one of the 4th.
    backups.Prune("20240110");
    std::set<std::string> left;
    for (const auto& b : backups.List()) left.insert(b.stamp);
    EXPECT_EQ(left, (std::set<std::string>{"20240110-090000", "20240110-080000", "20240110-070000", "20240109-230000",
                                           "20240109-220000", "20240108-100000", "20240104-120000"}));
    EXPECT_TRUE(fs::exists(dir.Path() + "/backups/notes.txt"));
}

TEST(SaveTools, ExportThenImportGivesTheSameSaveAndABadFileChangesNothing) {
    test::TempFolder dir("zt-export");
    const std::string from = dir.Path() + "/from", to = dir.Path() + "/to";
    // These values are easily spoiled on the way through text: a negative number, 6.1, which has
    // no exact binary form, a zero whose sign must last, and a string with UTF-8, quotes and
    // backslashes.
    ASSERT_EQ(Game({"--headless", "--data-dir", from},
                   "set int GoldCoin -7\nset float MaxSpeed 6.1\nset float \"Neg Zero\" -0\n"
                   "set string \"Odd Text\" \"caf\xC3\xA9 \\\"q\\\" \\\\ end\"\nadvance 3\nquit\n")
                  .exitCode,
              0);
    const std::string file = dir.Path() + "/save.json";
    Outcome exported = Game({"--data-dir", from, "--export-save", file});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const std::string json = ReadBytes(file);
    EXPECT_NE(json.find("\"format\": 1"), std::string::npos);

    // Nothing has run in this folder yet, so the import also has to work without an existing save.
    Outcome imported = Game({"--data-dir", to, "--import-save", file});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    const std::string again = dir.Path() + "/again.json";
    ASSERT_EQ(Game({"--data-dir", to, "--export-save", again}).exitCode, 0);
    // Equal bytes need the same entries in the same order, and nothing in the export that varies
    // with the run or the folder.
    EXPECT_EQ(ReadBytes(again), json);
    Outcome read = Game({"--headless", "--data-dir", to},
                    "get int GoldCoin\nget float MaxSpeed\nget float \"Neg Zero\"\nget string \"Odd Text\"\nquit\n");
    // Answers are escaped by the protocol: quotes and backslashes come back with a backslash.
    EXPECT_EQ(read.out, "-7\n6.1\n-0\ncaf\xC3\xA9 \\\"q\\\" \\\\ end\nok\n");

    // One bad value anywhere: the file is refused whole and the save stays as it was.
    struct Bad {
        const char* what;
        std::string from, to;
    };
    // Each row makes one replacement in the good export. -2147483649 is one below the smallest
    // 32-bit int, and turning the first brace into a bracket leaves the closing one unmatched.
    const Bad bads[] = {
        {"fraction in an int", "\"value\": -7", "\"value\": -7.5"},
        {"int beyond 32 bits", "\"value\": -7", "\"value\": -2147483649"},
        {"unknown type", "\"type\": \"float\"", "\"type\": \"double\""},
        {"newer format", "\"format\": 1", "\"format\": 2"},
        {"not JSON", "{", "["},
    };
    for (const Bad& bad : bads) {
        SCOPED_TRACE(bad.what);
        std::string text = json;
        const auto at = text.find(bad.from);
        // If the exporter's spacing changed, the replacement would find nothing; stopping here
        // keeps an unaltered, good file from being imported as a bad one.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, bad.from.size(), bad.to);
        const std::string badFile = dir.Path() + "/bad.json";
        std::ofstream(badFile, std::ios::binary | std::ios::trunc) << text;
        const std::string before = ReadBytes(to + "/save.db");
        Outcome refused = Game({"--data-dir", to, "--import-save", badFile});
        EXPECT_NE(refused.exitCode, 0);
        EXPECT_NE(refused.err.find("nothing changed"), std::string::npos) << refused.err;
        // Comparing the save's bytes also catches an import that wrote some entries before it met
        // the bad one.
        EXPECT_EQ(ReadBytes(to + "/save.db"), before);
        // For a newer file the message must name both its format and the one this program reads.
        if (bad.to == "\"format\": 2") {
            EXPECT_NE(refused.err.find("format 2"), std::string::npos) << refused.err;
            EXPECT_NE(refused.err.find("format 1"), std::string::npos) << refused.err;
        }
    }
}

}  // namespace
}  // namespace zt
