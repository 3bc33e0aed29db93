/*
 * Checks the two analytics services: FileAnalytics, which queues events and appends each as a line
 * of JSON to a file, and FakeAnalytics, which keeps them in memory for other tests. Most file
 * tests log through an instance in an inner scope, let its destruction write what is left, and
 * then read the file back with ReadLines and the small JSON reader below. The fixture's clock and
 * log function replace real time and real logging, so timestamps and failure reports can be
 * compared exactly.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics/FakeAnalytics.hpp"
#include "platform/analytics/FileAnalytics.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Just enough JSON to read our own lines back: one object of strings, numbers, null and
// one nested object. Any syntax error (bad escape, raw control character, trailing
// text) makes Parse return false.
class MiniJson {
public:
    std::map<std::string, std::string> values;  // "params.key" for the nested object

    // Resets its state first, so one reader serves many lines. After a failure, values keeps what
    // was read up to the error, so it is only meaningful when this returns true.
    bool Parse(const std::string& text) {
        s_ = text;
        i_ = 0;
        values.clear();
        return Object("") && i_ == s_.size();
    }

private:
    // The prefix is empty at the top level and "params." inside the nested object, and it goes in
    // front of each stored key.
    bool Object(const std::string& prefix) {
        if (!Eat('{')) return false;
        if (Eat('}')) return true;
        for (;;) {
            std::string key;
            if (!String(key) || !Eat(':')) return false;
            if (Peek() == '{') {
                // A non-empty prefix means we are already inside the nested object, so a third
                // level such as {"a":{"b":{}}} is refused.
                if (!prefix.empty() || !Object(key + ".")) return false;
            } else {
                std::string value;
                if (!Value(value)) return false;
                values[prefix + key] = value;
            }
            if (Eat('}')) return true;
            // After a comma the loop demands another key, so a trailing comma before the brace
            // fails.
            if (!Eat(',')) return false;
        }
    }
    bool Value(std::string& out) {
        if (Peek() == '"') return String(out);
        // compare throws only for a position beyond the end, and i_ gets to the end at most, so
        // truncated text is simply no match.
        if (s_.compare(i_, 4, "null") == 0) {
            i_ += 4;
            out = "null";
            return true;
        }
        const size_t start = i_;
        // Gathers the characters a number may contain without checking their order, so 1-2 would
        // pass. Anything else, such as true, leaves the text empty and fails.
        while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || std::string("+-.eE").find(s_[i_]) != std::string::npos))
            ++i_;
        out = s_.substr(start, i_ - start);
        return !out.empty();
    }
    bool String(std::string& out) {
        if (!Eat('"')) return false;
        out.clear();
        while (i_ < s_.size()) {
            const char c = s_[i_++];
            if (c == '"') return true;
            // A control character must arrive escaped; a raw one means the writer did not do its
            // work.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i_ >= s_.size()) return false;
            const char e = s_[i_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'u':
                    if (i_ + 4 > s_.size()) return false;
                    out += "<u" + s_.substr(i_, 4) + ">";
                    i_ += 4;
                    break;
                default: return false;
            }
        }
        // The text ended before the closing quote, as in a line cut off halfway.
        return false;
    }
    // Gives a zero character at the end of the text, which matches none of the characters the
    // callers look for, so they need no bounds check.
    char Peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
    // Moves on only when the character matches, which lets callers try one alternative after
    // another.
    bool Eat(char c) {
        if (Peek() != c) return false;
        ++i_;
        return true;
    }
    std::string s_;
    size_t i_ = 0;
};

// Binary mode keeps the bytes as written. A last line without a newline is returned too, and a
// missing file gives an empty list.
std::vector<std::string> ReadLines(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class FileAnalyticsTest : public ::testing::Test {
protected:
    // A folder of its own, so two runs of the suite at once cannot wipe each other's files.
    void SetUp() override {
        ASSERT_FALSE(folder_.Path().empty());
        dir_ = folder_.Path();
        path_ = dir_ / "data" / "analytics.jsonl";  // the folder does not exist yet
    }

    TempFolder folder_{"zt-analytics"};

    // A clock that ticks one millisecond per event from a fixed instant.
    FileAnalytics::Clock Ticks() {
        // Captures the fixture, which is fine because each FileAnalytics is local to a test body
        // and gone before the fixture's members are.
        return [this] { return 1797933600000LL + ticks_++; };  // 2026-12-22T10:00:00.000Z
    }
    FileAnalytics::LogFn Log() {
        return [this](const std::string& line) { log_.push_back(line); };
    }

    fs::path dir_;
    fs::path path_;
    // Atomic, since events may be logged from several threads at once.
    std::atomic<long long> ticks_{0};
    std::vector<std::string> log_;
};

TEST_F(FileAnalyticsTest, TenThousandEventsReachTheFileInOrder) {
    constexpr int kCount = 10'000;
    {
        FileAnalytics analytics(path_.string(), Ticks(), Log());
        for (int i = 0; i < kCount; ++i) analytics.LogEvent("Event_" + std::to_string(i));
        analytics.Flush();
        // Everything is on disk when Flush returns, before the writer stops.
        EXPECT_EQ(ReadLines(path_).size(), static_cast<size_t>(kCount));
        // Logged after the flush and not flushed again, so only the destructor can bring it to the
        // file.
        analytics.LogEvent("AfterFlush");
    }  // destruction drains the rest
    const auto lines = ReadLines(path_);
    ASSERT_EQ(lines.size(), static_cast<size_t>(kCount + 1));
    MiniJson json;
    for (int i = 0; i < kCount; ++i) {
        ASSERT_TRUE(json.Parse(lines[static_cast<size_t>(i)])) << lines[static_cast<size_t>(i)];
        ASSERT_EQ(json.values["event"], "Event_" + std::to_string(i));
        ASSERT_EQ(json.values.count("params"), 0u);
    }
    ASSERT_TRUE(json.Parse(lines[0]));
    EXPECT_EQ(json.values["t"], "2026-12-22T10:00:00.000Z");
    ASSERT_TRUE(json.Parse(lines[kCount - 1]));
    // Event 9999 comes 9999 ticks of a millisecond after the first, hence 09.999 seconds.
    EXPECT_EQ(json.values["t"], "2026-12-22T10:00:09.999Z");
    ASSERT_TRUE(json.Parse(lines[kCount]));
    EXPECT_EQ(json.values["event"], "AfterFlush");
    EXPECT_TRUE(log_.empty());
}

TEST_F(FileAnalyticsTest, EventsFromSeveralThreadsAreAllWritten) {
    constexpr int kThreads = 4, kEach = 2'000;
    {
        FileAnalytics analytics(path_.string(), Ticks(), Log());
        std::vector<std::thread> senders;
        for (int t = 0; t < kThreads; ++t)
            senders.emplace_back([&, t] {
                for (int i = 0; i < kEach; ++i) analytics.LogEvent("T" + std::to_string(t) + "_" + std::to_string(i));
            });
        // All senders are joined inside the scope, so none can still be logging when the object is
        // destroyed.
        for (auto& s : senders) s.join();
    }
    // Per sender, order is kept.
    std::vector<int> next(kThreads, 0);
    MiniJson json;
    for (const auto& line : ReadLines(path_)) {
        ASSERT_TRUE(json.Parse(line)) << line;
        const std::string& name = json.values["event"];
        // The sender is read from a single digit, so the names work for up to ten threads.
        const int t = name[1] - '0';
        ASSERT_EQ(name, "T" + std::to_string(t) + "_" + std::to_string(next[static_cast<size_t>(t)])) << line;
        ++next[static_cast<size_t>(t)];
    }
    // Each sender got to its full 2000, so nothing was lost at the tail either.
    EXPECT_EQ(next, std::vector<int>(kThreads, kEach));
}

TEST_F(FileAnalyticsTest, EscapesTextAndTypesParameters) {
    {
        FileAnalytics analytics(path_.string(), Ticks(), Log());
        // Puts a quote, a backslash, a newline, a tab and a bare control character in one name,
        // and a quote in a parameter key as well.
        analytics.LogEvent("Unlock_Background_\"Sky\" \\ 2\nline\ttab\x01", {{"key \"q\"", std::string("a\nb")}});
        analytics.LogEvent("ad_impression", {{"ad_platform", std::string("XY")},
                                             {"ad_source", std::string("Net\\work")},
                                             {"ad_unit_name", std::string("Rewarded Video")},
                                             {"ad_format", std::string("Main_Menu")},
                                             {"value", static_cast<double>(0.0125f)},
                                             {"currency", std::string("USD")},
                                             {"count", 42LL},
                                             {"bad", std::numeric_limits<double>::quiet_NaN()}});
        // The byte C3 opens a two-byte sequence, but the bracket after it is no continuation byte.
        analytics.LogEvent("Claim_Achieve_Tiếng Việt \xC3(");  // valid UTF-8, then a broken sequence
    }
    const auto lines = ReadLines(path_);
    ASSERT_EQ(lines.size(), 3u);
    MiniJson json;
    ASSERT_TRUE(json.Parse(lines[0])) << lines[0];
    EXPECT_EQ(json.values["event"], "Unlock_Background_\"Sky\" \\ 2\nline\ttab<u0001>");
    EXPECT_EQ(json.values["params.key \"q\""], "a\nb");

    ASSERT_TRUE(json.Parse(lines[1])) << lines[1];
    EXPECT_EQ(json.values["params.ad_source"], "Net\\work");
    EXPECT_EQ(json.values["params.currency"], "USD");
    EXPECT_EQ(json.values["params.count"], "42");
    // Compared as numbers without a tolerance, so enough digits must be written to restore the
    // same double.
    EXPECT_EQ(std::stod(json.values["params.value"]), static_cast<double>(0.0125f));
    // JSON has no way to write NaN, so null takes its place and the line stays readable.
    EXPECT_EQ(json.values["params.bad"], "null");
    // Parameters keep their order.
    EXPECT_LT(lines[1].find("ad_platform"), lines[1].find("currency"));

    ASSERT_TRUE(json.Parse(lines[2])) << lines[2];
    // Valid UTF-8 passes through unescaped. Only the broken byte is replaced, by the escape for
    // U+FFFD, and the bracket survives.
    EXPECT_EQ(json.values["event"], "Claim_Achieve_Tiếng Việt <ufffd>(");
}

TEST_F(FileAnalyticsTest, AppendsAfterEarlierRunsAndMendsAHalfLine) {
    fs::create_directories(path_.parent_path());
    // The second line lacks its closing quote and newline, as after a run that stopped in
    // mid-write. The temporary stream closes at the end of the statement, so the text is in the
    // file before FileAnalytics opens it.
    std::ofstream(path_, std::ios::binary) << "{\"t\":\"x\",\"event\":\"Old\"}\n{\"t\":\"x\",\"ev";
    {
        FileAnalytics analytics(path_.string(), Ticks(), Log());
        analytics.LogEvent("New");
    }
    const auto lines = ReadLines(path_);
    // Three lines, not two: a newline was put after the half line, so the new event does not get
    // glued to it.
    ASSERT_EQ(lines.size(), 3u);
    MiniJson json;
    EXPECT_TRUE(json.Parse(lines[0]));
    EXPECT_FALSE(json.Parse(lines[1]));  // the old half line stays on its own
    ASSERT_TRUE(json.Parse(lines[2]));
    EXPECT_EQ(json.values["event"], "New");
}

TEST_F(FileAnalyticsTest, WriteFailureIsReportedNotFatal) {
    fs::create_directories(path_);  // a folder where the file should be
    FileAnalytics analytics(path_.string(), Ticks(), Log());
    // Constructing on an unusable path raises no error; the failure shows up with the first
    // events.
    EXPECT_EQ(analytics.LastError(), "");
    for (int i = 0; i < 50; ++i) analytics.LogEvent("Lost");
    analytics.Flush();  // must not hang on events that cannot be written
    EXPECT_NE(analytics.LastError(), "");
    // Read after Flush, when all 50 events have been tried and counted.
    EXPECT_EQ(analytics.LostCount(), 50u);
    analytics.LogEvent("Lost");
    analytics.Flush();
    EXPECT_EQ(analytics.LostCount(), 51u);
    // The 51st failure continues the same streak, so it raises the count but adds no log line.
    ASSERT_EQ(log_.size(), 1u);  // one line per failure streak, not per event
    EXPECT_NE(log_[0].find(path_.string()), std::string::npos);
}

TEST_F(FileAnalyticsTest, EventTooLargeForTheQueueIsDroppedAndCounted) {
    {
        FileAnalytics analytics(path_.string(), Ticks(), Log());
        // The name alone is as large as the whole queue limit, so with the JSON around it the
        // event cannot fit even in an empty queue.
        analytics.LogEvent(std::string(FileAnalytics::kMaxQueuedBytes, 'x'));
        analytics.LogEvent("Kept");
        analytics.Flush();
        EXPECT_EQ(analytics.LostCount(), 1u);
        EXPECT_NE(analytics.LastError(), "");
    }
    const auto lines = ReadLines(path_);
    // The dropped event left no partial line, and the one after it was accepted as usual.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"Kept\""), std::string::npos);
}

TEST(FileAnalyticsTimestamp, FormatsUtcAndClamps) {
    // 2000 is a leap year although it is a century, as it divides by 400. Instants before 1970
    // clamp to the epoch, and far ones to the end of 9999, which keeps the year at four digits.
    const std::pair<long long, const char*> cases[] = {
        {0, "1970-01-01T00:00:00.000Z"},
        {1797933600123LL, "2026-12-22T10:00:00.123Z"},
        {951782400000LL, "2000-02-29T00:00:00.000Z"},
        {-1, "1970-01-01T00:00:00.000Z"},
        {std::numeric_limits<long long>::min(), "1970-01-01T00:00:00.000Z"},
        {std::numeric_limits<long long>::max(), "9999-12-31T23:59:59.999Z"},
    };
    for (const auto& [ms, text] : cases) EXPECT_EQ(FileAnalytics::FormatTimestamp(ms), text) << ms;
}

TEST(FakeAnalyticsTest, TakeReturnsOnlyNewEventsAsLines) {
    FakeAnalytics fake;
    fake.LogEvent("Level_Up_002");
    fake.LogEvent("ad_impression", {{"ad_format", std::string("Banner")}, {"value", 0.5}, {"n", 3LL}});
    // Parameters follow the name in their given order as key=value, and 0.5 and 3 are printed in
    // short form.
    EXPECT_EQ(fake.TakeEvents(), (std::vector<std::string>{"Level_Up_002", "ad_impression ad_format=Banner value=0.5 n=3"}));
    EXPECT_TRUE(fake.TakeEvents().empty());
    fake.LogEvent("Complete_Tutorial");
    EXPECT_EQ(fake.TakeEvents(), std::vector<std::string>{"Complete_Tutorial"});
    // Taking events only moves the starting point of the next take; the full record still holds
    // all three.
    const auto all = fake.AllEvents();
    ASSERT_EQ(all.size(), 3u);
    // std::get throws unless the variant holds a long long, so this also proves that the integer
    // was not turned into a double.
    EXPECT_EQ(std::get<long long>(all[1].params[2].second), 3);
}

}  // namespace
}  // namespace zt
