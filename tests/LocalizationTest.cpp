/*
 * Checks how a table of terms is loaded, looked up, switched between English and Vietnamese,
 * remembered across runs and pushed to labels. Most tests write a small CSV into a folder of their
 * own, build a Localization over it and read back both the terms and the lines it logged. The
 * chosen language lives in a separate state file, so a second instance over the same folder stands
 * for the next run. Listeners and on-screen labels are then driven through language changes, and
 * the last test looks up a list of terms in the table that ships with the game.
 */
#include "platform/localization/Localization.hpp"

#include <gtest/gtest.h>

#include "platform/engine/Engine.hpp"
#include "platform/engine/Text.hpp"
#include "platform/localization/LocalizedText.hpp"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zt {
namespace {

namespace fs = std::filesystem;

// Holds the folder, the default table and the collected log for one test. Files must be written
// before Make is called, since the instance it returns answers from the table it found.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the test's name, so tests running side by side do not share files.
        // Clearing it first removes what an interrupted run may have left, above all an old
        // language.txt that would change the starting language.
        dir_ = fs::temp_directory_path() /
               ("zt_loc_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        WriteTerms("term,en,vi\n"
                   "Settings,Settings,Cài đặt\n"
                   "Sound,Sound,Âm thanh\n"
                   "OnlyEnglish,Hello,\n");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // can be read at once. Binary mode keeps the line endings and the byte order mark exactly as
    // given.
    void WriteTerms(const std::string& csv) { std::ofstream(Terms(), std::ios::binary) << csv; }
    std::string Terms() const { return (dir_ / "terms.csv").string(); }
    std::string State() const { return (dir_ / "language.txt").string(); }
    // The logger holds a pointer to the fixture, and every instance made in a test appends to the
    // same log_, so counts of log lines cover them all.
    Localization Make() {
        return Localization(Terms(), State(), [this](const std::string& line) { log_.push_back(line); });
    }

    fs::path dir_;
    std::vector<std::string> log_;
};

TEST_F(LocalizationTest, LoadsQuotedFieldsEscapesAndSkipsBadRows) {
    // The byte order mark must not become part of the first header, or the "term" column would not
    // be found and no row would load. Line endings are mixed on purpose. In the file, One\nTwo has
    // a backslash and an n that turn into a line break, while a\\nb has two backslashes that turn
    // into one, leaving the n alone.
    WriteTerms("\xEF\xBB\xBF" "term,en,vi\r\n"
               "Version,\"Version \",\"Phiên bản \"\r\n"
               "Quote,\"Say \"\"hi\"\", friend\",\"Nói \"\"chào\"\"\"\n"
               "Lines,One\\nTwo,Một\\nHai\n"
               "Slash,a\\\\nb,x\n"
               "\n"
               "Short,only two\n"                 // too few fields
               "TooMany,a,b,c\n"                  // too many
               "Broken,\"never closed,x\n"        // unterminated quote
               "After,\"closed\"junk,x\n"         // text after a closing quote
               ",no term,x\n"                     // empty term
               "Version,Again,Again\n"            // duplicate: first wins
               "Last,Tail,Đuôi");                 // no final newline
    Localization loc = Make();
    // Version, Quote, Lines, Slash and Last. The repeated Version row adds nothing and does not
    // replace the first one's text.
    EXPECT_EQ(loc.TermCount(), 5u);
    EXPECT_EQ(loc.GetTerm("Version"), "Version ");
    EXPECT_EQ(loc.GetTerm("Quote"), "Say \"hi\", friend");
    EXPECT_EQ(loc.GetTerm("Lines"), "One\nTwo");
    EXPECT_EQ(loc.GetTerm("Slash"), "a\\nb");
    EXPECT_EQ(loc.GetTerm("Last"), "Tail");
    ASSERT_TRUE(loc.SetLanguage("vi"));
    EXPECT_EQ(loc.GetTerm("Version"), "Phiên bản ");
    EXPECT_EQ(loc.GetTerm("Quote"), "Nói \"chào\"");
    EXPECT_EQ(loc.GetTerm("Lines"), "Một\nHai");
    EXPECT_EQ(loc.GetTerm("Last"), "Đuôi");
    // One line per skipped row, naming its line number.
    const std::vector<std::string> expectLines = {":7:", ":8:", ":9:", ":10:", ":11:", ":12:"};
    ASSERT_EQ(log_.size(), expectLines.size());
    for (size_t i = 0; i < log_.size(); ++i) EXPECT_NE(log_[i].find(expectLines[i]), std::string::npos) << log_[i];
}

TEST_F(LocalizationTest, ColumnsAreFoundByHeaderName) {
    WriteTerms("vi,term,en\nCài đặt,Settings,Settings\n");
    Localization loc = Make();
    EXPECT_EQ(loc.GetTerm("Settings"), "Settings");
    ASSERT_TRUE(loc.SetLanguage("Vietnamese"));
    EXPECT_EQ(loc.GetTerm("Settings"), "Cài đặt");
}

TEST_F(LocalizationTest, MissingTableOrLanguageColumnNeverCrashes) {
    fs::remove(Terms());
    Localization noTable = Make();
    // Without a table a lookup still answers with an empty string, and English remains the current
    // language although it has no column to read from.
    EXPECT_EQ(noTable.GetTerm("Settings"), "");
    EXPECT_FALSE(noTable.SetLanguage("vi"));
    EXPECT_EQ(noTable.CurrentLanguage(), "English");

    // A table without Vietnamese: choosing it is refused and English stays.
    WriteTerms("term,en\nSettings,Settings\n");
    Localization englishOnly = Make();
    EXPECT_FALSE(englishOnly.HasLanguage("vi"));
    EXPECT_FALSE(englishOnly.SetLanguage("Vietnamese"));
    EXPECT_EQ(englishOnly.CurrentCode(), "en");
    EXPECT_EQ(englishOnly.GetTerm("Settings"), "Settings");

    // With no "term" header the rows have no key, so none is loaded.
    WriteTerms("name,en,vi\nSettings,Settings,Cài đặt\n");
    Localization noTermColumn = Make();
    EXPECT_EQ(noTermColumn.TermCount(), 0u);
}

TEST_F(LocalizationTest, SetLanguageMatching) {
    struct Case {
        const char* input;
        bool accepted;
        const char* language;
    };
    // A language is accepted by its full name or its code in either case, and a region after "-"
    // or "_" is ignored: "vi-VN" matches through "vi". Prefixes are not enough: "v" and "Vietnam"
    // are too short for a name, "env" only begins like "en", and "-VN" has nothing before its
    // separator.
    const Case cases[] = {
        {"Vietnamese", true, "Vietnamese"}, {"English", true, "English"},   {"vi", true, "Vietnamese"},
        {"en", true, "English"},            {"vi-VN", true, "Vietnamese"},  {"en-US", true, "English"},
        {"vi_VN", true, "Vietnamese"},      {"VI", true, "Vietnamese"},     {"english", true, "English"},
        {"fr", false, nullptr},             {"", false, nullptr},           {"-VN", false, nullptr},
        {"v", false, nullptr},              {"Vietnam", false, nullptr},    {"env", false, nullptr},
    };
    Localization loc = Make();
    for (const Case& c : cases) {
        // Start from the other language so a wrong match is visible.
        ASSERT_TRUE(loc.SetLanguage(c.accepted && std::string(c.language) == "English" ? "vi" : "en"));
        const std::string before = loc.CurrentLanguage();
        EXPECT_EQ(loc.SetLanguage(c.input), c.accepted) << c.input;
        // A refused input must leave the language as it was, so the expected value falls back to
        // the one read just before the call.
        EXPECT_EQ(loc.CurrentLanguage(), c.accepted ? std::string(c.language) : before) << c.input;
    }
    EXPECT_EQ(loc.CurrentCode(), "en");
}

// Each instance is gone before the next is made, so the language can only have travelled through
// the state file.
TEST_F(LocalizationTest, LanguagePersistsAcrossInstances) {
    {
        Localization first = Make();
        EXPECT_EQ(first.CurrentLanguage(), "English");  // no state file yet
        ASSERT_TRUE(first.SetLanguage("vi-VN"));
    }
    // Saving goes through a temporary file beside the real one, and a finished save must not leave
    // it there.
    EXPECT_FALSE(fs::exists(State() + ".tmp"));
    {
        Localization second = Make();
        EXPECT_EQ(second.CurrentLanguage(), "Vietnamese");
        EXPECT_EQ(second.GetTerm("Sound"), "Âm thanh");
        ASSERT_TRUE(second.SetLanguage("English"));
    }
    EXPECT_EQ(Make().CurrentCode(), "en");

    // Each round overwrites the state file with content that names no language; the next instance
    // must start in English, not fail.
    for (const char* garbage : {"klingon\n", "", "\xff\xfe\x00garbage"}) {
        std::ofstream(State(), std::ios::binary) << garbage;
        EXPECT_EQ(Make().CurrentLanguage(), "English") << garbage;
    }
}

TEST_F(LocalizationTest, SaveFailureIsLoggedNotFatal) {
    // The state path is a folder: the rename cannot replace it.
    const std::string blocked = (dir_ / "blocked").string();
    fs::create_directories(fs::path(blocked) / "child");
    Localization loc(Terms(), blocked, [this](const std::string& line) { log_.push_back(line); });
    // The switch counts as done because it holds in memory; only saving it failed, and that is
    // told through the log.
    EXPECT_TRUE(loc.SetLanguage("vi"));
    EXPECT_EQ(loc.CurrentLanguage(), "Vietnamese");
    ASSERT_FALSE(log_.empty());
    EXPECT_NE(log_.back().find("could not save"), std::string::npos);
    // The temporary file is removed even when it could not be moved into place.
    EXPECT_FALSE(fs::exists(blocked + ".tmp"));
}

// Three lookups of one missing term give one log line. The record is kept for each language:
// NoSuchTerm is logged once in English and again in Vietnamese, and with OnlyEnglish in Vietnamese
// that makes three lines in all.
TEST_F(LocalizationTest, MissingTermReturnsEmptyAndIsLoggedOncePerLanguage) {
    Localization loc = Make();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(loc.GetTerm("NoSuchTerm"), "");
    EXPECT_EQ(loc.GetTerm("OnlyEnglish"), "Hello");
    EXPECT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("NoSuchTerm"), std::string::npos);

    ASSERT_TRUE(loc.SetLanguage("vi"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(loc.GetTerm("OnlyEnglish"), "");  // empty cell counts as missing
    EXPECT_EQ(loc.GetTerm("NoSuchTerm"), "");
    ASSERT_EQ(log_.size(), 3u);
    EXPECT_NE(log_[1].find("OnlyEnglish"), std::string::npos);
    EXPECT_NE(log_[2].find("NoSuchTerm"), std::string::npos);
}

TEST_F(LocalizationTest, ListenersRunOnlyWhenTheLanguageChanges) {
    Localization loc = Make();
    std::vector<std::string> seen;
    // The listener looks up a term itself, so what it records also proves that the new language is
    // in force before listeners run.
    loc.AddListener([&] { seen.push_back(loc.GetTerm("Settings")); });
    EXPECT_TRUE(loc.SetLanguage("en"));   // already current
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(loc.SetLanguage("vi"));
    EXPECT_FALSE(loc.SetLanguage("fr"));
    EXPECT_TRUE(loc.SetLanguage("vi_VN"));  // same language again
    loc.LocalizeAll();                      // forced refresh
    // Two entries: one from the real change to "vi", one from LocalizeAll. The refused "fr" and
    // the repeated "vi_VN" add none.
    EXPECT_EQ(seen, (std::vector<std::string>{"Cài đặt", "Cài đặt"}));
}

TEST_F(LocalizationTest, ListenersMayChangeTheListDuringRefresh) {
    Localization loc = Make();
    std::vector<std::string> calls;
    // The ids are declared ahead of the lambdas because the listeners capture them by reference,
    // and an id is known only once AddListener has returned. A zero in added means the extra
    // listener has not been registered yet.
    int second = 0;
    int self = 0;
    int added = 0;
    loc.AddListener([&] {
        calls.push_back("first");
        loc.RemoveListener(second);  // removed before its turn: not called
        if (added == 0) added = loc.AddListener([&] { calls.push_back("added"); });
    });
    second = loc.AddListener([&] { calls.push_back("second"); });
    // The captured string would be destroyed if removal freed the callable while it is still
    // running, so reading tag after the removal checks that it is kept alive until the call ends.
    self = loc.AddListener([&, tag = std::string("self")] {
        loc.RemoveListener(self);  // the running listener removes itself
        calls.push_back(tag);      // and still owns its captures
    });
    loc.LocalizeAll();
    // A listener added during a refresh waits for the next one, so "added" is missing here and
    // appears in the second round.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "self"}));

    calls.clear();
    loc.LocalizeAll();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));

    loc.RemoveListener(12345);  // unknown ids are ignored
    loc.RemoveListener(added);
    calls.clear();
    loc.LocalizeAll();
    // The variable added keeps its old id after the removal, so the first listener does not
    // register the extra one again.
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

// Details go into a translation at its marks, each language placing them where it says them;
// an argument is put in as it is, even when it holds a mark itself; a label without a term
// keeps the text written into it.
TEST_F(LocalizationTest, LabelsFillTheirMarksWithTheirArguments) {
    WriteTerms("term,en,vi\n"
               "At,\"line {1}, column {2}\",\"cột {2}, dòng {1}\"\n"
               "Odd,{3} {1}{ {x} {},{1}\n");
    Localization loc = Make();
    struct Case {
        const char* term;
        std::vector<std::string> args;
        const char* en;
        const char* vi;
    };
    // In the second case the argument "{2}" replaces {1} and is not scanned again, so it stays in
    // the result. In the third there is one argument, so {3} is left as written, and so are the
    // lone brace, {x} and {}, which are not numbered marks.
    const Case cases[] = {
        {"At", {"4", "16"}, "line 4, column 16", "cột 16, dòng 4"},
        {"At", {"{2}", "x"}, "line {2}, column x", "cột x, dòng {2}"},
        {"Odd", {"a"}, "{3} a{ {x} {}", "a"},
    };
    Engine e;
    // The labels are never handed loc directly; they reach it through the engine. The engine is
    // declared after loc and so destroyed first, while loc still exists.
    e.Provide<Localization>(&loc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.en);
        Text* text = nullptr;
        e.Build([&] {
            SceneObject* o = e.CreateRoot("Label");
            text = o->AddComponent<Text>();
            auto* l = o->AddComponent<LocalizedText>();
            l->term = c.term;
            l->args = c.args;
        });
        // In the first round loc is already in English, and setting the current language runs no
        // listeners, so the label must have filled its text when it was built. Later rounds arrive
        // here in Vietnamese and make a real change.
        ASSERT_TRUE(loc.SetLanguage("en"));
        EXPECT_EQ(text->text, c.en);
        ASSERT_TRUE(loc.SetLanguage("vi"));
        EXPECT_EQ(text->text, c.vi);
    }
    Text* plain = nullptr;
    e.Build([&] {
        SceneObject* o = e.CreateRoot("Plain");
        plain = o->AddComponent<Text>();
        plain->text = "exports/save.json";
        o->AddComponent<LocalizedText>();
    });
    // The loop ended in Vietnamese, so this is a real change that refreshes the labels, and the
    // one without a term must come through it untouched. It must not log a missing term either.
    ASSERT_TRUE(loc.SetLanguage("en"));
    EXPECT_EQ(plain->text, "exports/save.json");
    EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST(LocalizationShippedTable, EveryTermHasBothLanguages) {
    std::vector<std::string> log;
    const fs::path dir = fs::temp_directory_path() / "zt_loc_shipped";
    fs::create_directories(dir);
    Localization loc(ZT_SOURCE_DIR "/content/data/terms.csv", (dir / "language.txt").string(),
                     [&](const std::string& line) { log.push_back(line); });
    // A skipped row would have logged a line, so an empty log means the table loaded whole. The
    // streamed front() is evaluated only when the check fails, when the log has at least one line.
    EXPECT_TRUE(log.empty()) << log.front();
    ASSERT_GT(loc.TermCount(), 30u);
    const char* terms[] = {"Equip_Exp", "Equip_Gold", "Equip_Speed", "Equip_Accer", "Equip_Crit", "Equip_Sale",
                           "Settings", "Sound", "Music", "Language", "English", "Vietnamese", "Version",
                           "LevelUp", "SuperRun", "TapToRun", "NotEnoughGold", "NotEnoughDiamond", "Level",
                           "LevelN", "Upgrade", "MaxSpeed", "Acceleration", "CritRate", "Challenges", "Upgrades",
                           "Collection", "Inventory", "Shop", "Close", "RateUsTitle", "RateUsBody", "Rate",
                           "Later", "Cat2Unlocked", "Autorun", "Boost"};
    // An empty cell reads as a missing term, so comparing with "" finds both a lost row and an
    // untranslated one among the terms listed.
    for (const char* code : {"en", "vi"}) {
        ASSERT_TRUE(loc.SetLanguage(code));
        for (const char* term : terms) EXPECT_NE(loc.GetTerm(term), "") << term << " " << code;
    }
    // The loop leaves Vietnamese selected. The trailing spaces belong to the translations and must
    // survive loading.
    EXPECT_EQ(loc.GetTerm("Version"), "Phiên bản ");
    EXPECT_EQ(loc.GetTerm("LevelN"), "Cấp ");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zt
