/*
 * Checks the desktop crash reporting service from the calendar text in a report up to a real crash
 * in a child process. The service does its folder check on a worker thread and hands the answer to
 * a queue, which the tests drain by hand to tell posted work from finished work. Signal handlers
 * belong to the whole process, so the tests compare them before and after and leave the deliberate
 * crashes to a probe program. Sanitizer builds keep their own handlers and take separate branches.
 * The last test runs the service inside a headless game.
 */
#include <signal.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/crash_report/DesktopCrashReport.hpp"
#include "tests/support/ChildProcess.hpp"
#include "tests/support/HeadlessGame.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt {
namespace {

namespace fs = std::filesystem;
using Level = DesktopCrashReportOptions::Level;
using DependencyStatus = CrashReporting::DependencyStatus;

#if defined(ZT_SANITIZE)
constexpr bool kSanitizerBuild = true;
#else
constexpr bool kSanitizerBuild = false;
#endif

std::string ReadFile(const std::string& path) {
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The temporary stream closes at the end of the statement, so the text is on disk when the next
// line runs. The parent folder has to exist, since a stream does not create it.
void Touch(const fs::path& path, const std::string& text = "report") { std::ofstream(path) << text; }

// The main-thread queue the service posts to, drained by the test when it chooses.
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> items;
    CrashReporting::Poster Poster() {
        // The returned function keeps a pointer to this queue, so the queue must stay in place and
        // outlive whoever posts to it. The lock is needed because posts come from the service's
        // worker thread.
        return [this](std::function<void()> fn) {
            std::lock_guard lock(mutex);
            items.push_back(std::move(fn));
        };
    }
    size_t Size() {
        std::lock_guard lock(mutex);
        return items.size();
    }
    void Drain() {
        std::vector<std::function<void()>> now;
        {
            std::lock_guard lock(mutex);
            // The items are taken out under the lock and run without it. A function that posts
            // again would otherwise block on the mutex its own thread holds; as it is, the new
            // item waits for the next Drain.
            now.swap(items);
        }
        for (auto& fn : now) fn();
    }
};

struct Service {
    Queue queue;
    std::vector<std::pair<Level, std::string>> lines;
    // Declared last and so destroyed first: the service's destructor still finds the queue and the
    // lines that its callbacks point to.
    std::unique_ptr<DesktopCrashReport> report;

    explicit Service(const std::string& dir) {
        DesktopCrashReportOptions o;
        o.reportsDir = dir;
        o.version = "9.8.7";
        // The list of lines has no lock, so two threads must not log at the same time.
        o.log = [this](Level level, const std::string& line) { lines.emplace_back(level, line); };
        report = std::make_unique<DesktopCrashReport>(queue.Poster(), std::move(o));
    }
    // Runs the check to its end and returns its status.
    DependencyStatus Check() {
        DependencyStatus status = DependencyStatus::UnavailableOther;
        bool called = false;
        report->CheckAndFixDependenciesAsync([&](DependencyStatus s) {
            status = s;
            called = true;
        });
        // Join comes before Drain, because the worker may not have posted its answer yet. The
        // callback refers to locals of this method, so it has to run before the return.
        report->Join();
        queue.Drain();
        EXPECT_TRUE(called);
        return status;
    }
    std::vector<std::string> Lines(Level level) const {
        std::vector<std::string> out;
        for (const auto& [l, text] : lines)
            if (l == level) out.push_back(text);
        return out;
    }
};

TEST(CrashReportTime, FormatsLikeTheCalendarAndClampsAtItsEnds) {
    // The values include the first and last second of a day, a leap day, the last second of
    // February 2100, which has no 29th, and the last second of year 9999. The C library's own
    // conversion gives the expected text.
    for (const long long t : {0LL, 59LL, 86399LL, 951782400LL /* 2000-02-29 */, 4107542399LL /* 2100-02-28 */,
                              1798065000LL, 253402300799LL}) {
        char out[32];
        // The length comes back as the result and the string is built from it, so the test does
        // not rely on a closing zero.
        const size_t n = FormatUtcTime(t, out);
        const time_t tt = static_cast<time_t>(t);
        tm utc{};
        gmtime_r(&tt, &utc);
        char expected[32];
        strftime(expected, sizeof expected, "%Y-%m-%d %H:%M:%S UTC", &utc);
        EXPECT_EQ(std::string(out, n), expected) << t;
    }
    // Times before 1970 show as its first second and huge ones as the end of 9999, which keeps the
    // year at four digits and the text at 23 characters.
    const struct {
        long long t;
        const char* shown;
    } ends[] = {{-5, "1970-01-01 00:00:00 UTC"}, {9223372036854775807LL, "9999-12-31 23:59:59 UTC"}};
    for (const auto& c : ends) {
        char out[32];
        EXPECT_EQ(std::string(out, FormatUtcTime(c.t, out)), c.shown) << c.t;
    }
}

TEST(DesktopCrashReport, CheckMakesTheFolderAndCompletesOnlyThroughTheQueue) {
    test::TempFolder tmp;
    // Neither data nor crash_reports exists yet, so the check has to create both levels.
    const std::string dir = tmp.Path() + "/data/crash_reports";
    Service s(dir);
    bool called = false;
    DependencyStatus status = DependencyStatus::UnavailableOther;
    s.report->CheckAndFixDependenciesAsync([&](DependencyStatus st) {
        called = true;
        status = st;
    });
    s.report->Join();
    // The worker has finished and posted; nothing ran on its thread or inline.
    EXPECT_FALSE(called);
    EXPECT_EQ(s.queue.Size(), 1u);
    // Even the log lines wait for the queue, so at this point nothing has been written.
    EXPECT_TRUE(s.lines.empty());
    EXPECT_TRUE(fs::is_directory(dir));
    s.queue.Drain();
    ASSERT_TRUE(called);
    EXPECT_EQ(status, DependencyStatus::Available);
    EXPECT_TRUE(s.Lines(Level::Info).empty()) << "no report is waiting";
    EXPECT_FALSE(s.report->IsUp()) << "the check alone does not bring it up";
}

TEST(DesktopCrashReport, CheckNamesWhatStopsIt) {
    test::TempFolder tmp;
    Touch(tmp.Path() + "/file");
    const struct {
        std::string dir;
        DependencyStatus status;
    } cases[] = {
        {tmp.Path() + "/file/crash_reports", DependencyStatus::UnavailableMissing},  // a file where a folder goes
        {tmp.Path() + "/file", DependencyStatus::UnavailableMissing},
        {"", DependencyStatus::UnavailableMissing},  // no data folder at all
    };
    for (const auto& c : cases) {
        Service s(c.dir);
        EXPECT_EQ(s.Check(), c.status) << c.dir;
        ASSERT_FALSE(s.Lines(Level::Debug).empty());
        EXPECT_NE(s.Lines(Level::Debug).back().find(CrashReporting::StatusName(c.status)), std::string::npos)
            << s.Lines(Level::Debug).back();
    }
    // None of the cases above yields this status, so its name is checked directly.
    EXPECT_EQ(CrashReporting::StatusName(DependencyStatus::UnavailablePermission), "UnavailablePermission");
}

TEST(DesktopCrashReport, CheckNamesEachWaitingReportOldestFirst) {
    test::TempFolder tmp;
    const fs::path dir = fs::path(tmp.Path()) / "crash_reports";
    // Its name fits a report and would sort first, so it is the file type that must rule it out.
    fs::create_directories(dir / "crash-20260101-000000-1.txt");  // a folder, not a report
    // The newer report is made first. The time in the name runs from year down to second, so
    // sorting the names as text gives the oldest first.
    Touch(dir / "crash-20261224-101010-77.txt");
    Touch(dir / "crash-20261201-090000-5.txt");
    Touch(dir / "notes.txt");
    Touch(dir / "crash-20261202-090000-6.log");
    Service s(dir.string());
    EXPECT_EQ(s.Check(), DependencyStatus::Available);
    const auto info = s.Lines(Level::Info);
    ASSERT_EQ(info.size(), 2u);
    EXPECT_NE(info[0].find("a crash report is waiting: " + (dir / "crash-20261201-090000-5.txt").string()),
              std::string::npos)
        << info[0];
    EXPECT_NE(info[1].find((dir / "crash-20261224-101010-77.txt").string()), std::string::npos) << info[1];
}

TEST(DesktopCrashReport, ACompletionQueuedWhenTheServiceGoesIsDropped) {
    test::TempFolder tmp;
    // The queue lives outside the block, so it still holds the posted completion after the service
    // is gone.
    Queue queue;
    bool called = false;
    {
        DesktopCrashReportOptions o;
        o.reportsDir = tmp.Path() + "/crash_reports";
        // Logging sets the flag too, so the dropped completion may neither call back nor write a
        // line.
        o.log = [&](Level, const std::string&) { called = true; };
        DesktopCrashReport report(queue.Poster(), o);
        report.CheckAndFixDependenciesAsync([&](DependencyStatus) { called = true; });
        // Destroyed with the check perhaps still running: the destructor joins it.
    }
    // The destructor waits for the worker, so its post has arrived by now. Running it must notice
    // that the service has gone and touch nothing of it.
    EXPECT_EQ(queue.Size(), 1u);
    queue.Drain();
    EXPECT_FALSE(called);
}

TEST(DesktopCrashReport, DefaultInstanceInstallsTheHandlersOnceAndTheServicePutsThemBack) {
    const int signals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
    auto current = [&] {
        std::vector<struct sigaction> now;
        for (const int sig : signals) {
            struct sigaction sa{};
            // A null new action only reads the current one.
            sigaction(sig, nullptr, &sa);
            now.push_back(sa);
        }
        return now;
    };
    auto same = [](const std::vector<struct sigaction>& a, const std::vector<struct sigaction>& b) {
        for (size_t i = 0; i < a.size(); ++i) {
            // Flags are not compared: the C library adds its own when an action is set again.
            if (a[i].sa_sigaction != b[i].sa_sigaction) return false;
        }
        return true;
    };
    const auto before = current();
    test::TempFolder tmp;
    const std::string dir = tmp.Path() + "/crash_reports";
    {
        // Both services live in one process and compete for the same handlers. The first to call
        // DefaultInstance gets them; the second still comes up, but without handlers.
        Service first(dir), second(dir);
        ASSERT_EQ(first.Check(), DependencyStatus::Available);
        first.report->DefaultInstance();
        first.report->DefaultInstance();  // a second call changes nothing
        second.report->DefaultInstance();
        EXPECT_TRUE(first.report->IsUp());
        EXPECT_TRUE(second.report->IsUp());
        EXPECT_FALSE(second.report->HandlersInstalled());
        if (kSanitizerBuild) {
            EXPECT_FALSE(first.report->HandlersInstalled());
            EXPECT_TRUE(same(current(), before)) << "the sanitizers' handlers stay";
            ASSERT_FALSE(first.Lines(Level::Info).empty());
            EXPECT_NE(first.Lines(Level::Info).back().find("sanitizer"), std::string::npos);
        } else {
            ASSERT_TRUE(first.report->HandlersInstalled());
            for (const auto& sa : current()) {
                // After a stack overflow the normal stack has no room left for a handler, so it
                // needs the alternate one.
                EXPECT_NE(sa.sa_flags & SA_ONSTACK, 0) << "handlers run on their own stack";
                EXPECT_NE(sa.sa_flags & SA_SIGINFO, 0);
            }
            EXPECT_FALSE(same(current(), before));
            const fs::path path = first.report->ReportPath();
            EXPECT_EQ(path.parent_path(), fs::path(dir));
            EXPECT_EQ(path.filename().string().rfind("crash-", 0), 0u) << path;
            ASSERT_FALSE(second.Lines(Level::Info).empty());
            EXPECT_NE(second.Lines(Level::Info).back().find("another game"), std::string::npos);
        }
        // The report's path is fixed in advance, but the file itself appears only with a crash.
        EXPECT_TRUE(fs::is_empty(dir)) << "no report without a crash";
    }
    // Both services have been destroyed here, so the handlers from before the block must be back.
    EXPECT_TRUE(same(current(), before));
}

// The design's caller brings the service up from the check's worker: the handlers and the
// alternate stack still land on the main thread.
TEST(DesktopCrashReport, DefaultInstanceOffTheMainThreadInstallsThere) {
    test::TempFolder tmp;
    Service s(tmp.Path() + "/crash_reports");
    ASSERT_EQ(s.Check(), DependencyStatus::Available);
    std::thread([&] { s.report->DefaultInstance(); }).join();
    EXPECT_TRUE(s.report->IsUp());
    EXPECT_FALSE(s.report->HandlersInstalled()) << "nothing installed on the worker";
    // The service counts as up at once, while the installation itself waits in the queue for the
    // main thread.
    EXPECT_EQ(s.queue.Size(), 1u);
    s.queue.Drain();
    EXPECT_EQ(s.report->HandlersInstalled(), !kSanitizerBuild);
    if (kSanitizerBuild) return;  // the sanitizers give each thread an alternate stack of their own
    // An alternate stack belongs to a single thread, so this query has to run on the thread that
    // drained the queue.
    stack_t alt{};
    ASSERT_EQ(sigaltstack(nullptr, &alt), 0);
    EXPECT_EQ(alt.ss_flags & SS_DISABLE, 0) << "this thread's alternate stack";
    s.report.reset();
    ASSERT_EQ(sigaltstack(nullptr, &alt), 0);
    EXPECT_NE(alt.ss_flags & SS_DISABLE, 0) << "and it goes with the service";
}

// A child crashes on purpose; the report it leaves names the signal, and the next start says
// the report is waiting.
TEST(DesktopCrashReport, ADeliberateCrashLeavesAReportNamingTheSignal) {
    if (kSanitizerBuild) GTEST_SKIP() << "sanitizer builds keep their own fatal-signal handlers: no crash report to check";
    // A stack overflow also ends in SIGSEGV; it is a case of its own because the handler then
    // cannot use the normal stack.
    const struct {
        const char* how;
        int sig;
        const char* name;
    } cases[] = {
        {"segv", SIGSEGV, "SIGSEGV"}, {"overflow", SIGSEGV, "SIGSEGV"}, {"bus", SIGBUS, "SIGBUS"},
        {"abort", SIGABRT, "SIGABRT"}, {"ill", SIGILL, "SIGILL"},        {"fpe", SIGFPE, "SIGFPE"},
    };
    const std::string probe = test::BuiltProgram("zoomtail-crash-probe");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        test::TempFolder tmp;
        const std::string dir = tmp.Path() + "/crash_reports";
        test::ChildProcess child;
        ASSERT_TRUE(child.Spawn(probe, {dir, c.how}));
        const std::string out = child.ReadAll();
        // The expected status is 128 plus the signal number, so SIGSEGV, 11, gives 139 and
        // SIGABRT, 6, gives 134. Writing the report must not turn the crash into a normal exit.
        EXPECT_EQ(child.Wait(), 128 + c.sig) << out << child.Errors();
        // This line from the probe shows that the handlers were in place before it crashed.
        EXPECT_NE(out.find("installed 1"), std::string::npos) << out;

        const auto reports = DesktopCrashReport::WaitingReports(dir);
        ASSERT_EQ(reports.size(), 1u);
        const std::string report = ReadFile(reports[0]);
        EXPECT_NE(report.find(std::string("signal: ") + c.name + " (" + std::to_string(c.sig) + ")\n"),
                  std::string::npos)
            << report;
        EXPECT_NE(report.find("version: " ZT_VERSION "\n"), std::string::npos) << report;
        EXPECT_NE(report.find("time: 2"), std::string::npos) << report;
        const size_t trace = report.find("stack trace:\n");
        ASSERT_NE(trace, std::string::npos) << report;
        // The search starts at the stack trace, so the program's name further up in the report
        // cannot satisfy it.
        EXPECT_NE(report.find("zoomtail-crash-probe(", trace), std::string::npos) << "frames of the program itself";
        // "end of report" and its line break are 14 characters. As the last thing in the file they
        // show that the handler got through the whole report.
        EXPECT_EQ(report.substr(report.size() - 14), "end of report\n") << report;

        // A second run on the same folder plays the next start: it must find the report and exit
        // normally.
        test::ChildProcess next;
        ASSERT_TRUE(next.Spawn(probe, {dir, "check"}));
        const std::string nextOut = next.ReadAll();
        EXPECT_EQ(next.Wait(), 0);
        EXPECT_NE(nextOut.find("a crash report is waiting: " + reports[0]), std::string::npos) << nextOut;
    }
}

TEST(GameCrashReport, TheGameOffersTheServiceNamesAWaitingReportAndJoinsItsCheckAtQuit) {
    test::TempFolder tmp;
    const fs::path dir = fs::path(tmp.Path()) / DesktopCrashReport::kFolderName;
    fs::create_directories(dir);
    // The report is in place before the game starts, as if an earlier run had left it.
    Touch(dir / "crash-20261224-080000-42.txt");

    auto game = test::StartHeadlessGame(tmp.Path());
    ASSERT_TRUE(game);
    std::vector<std::string> lines;
    game->engine().log().SetSink([&](bool, const std::string& line) { lines.push_back(line); });
    auto* service = game->engine().Find<CrashReporting>();
    ASSERT_NE(service, nullptr);
    DependencyStatus status = DependencyStatus::UnavailableOther;
    service->CheckAndFixDependenciesAsync([&](DependencyStatus s) { status = s; });
    // Join lets the worker finish and post, and the step then runs the posted answer on the game's
    // thread. Without the step the status would still be UnavailableOther.
    game->crashReport().Join();
    game->Step();
    EXPECT_EQ(status, DependencyStatus::Available);
    bool named = false;
    for (const auto& l : lines) named |= l.find("a crash report is waiting: " + (dir / "crash-20261224-080000-42.txt").string()) == 0;
    EXPECT_TRUE(named);

    // A check still running at quit is joined there and its answer dropped with the engine.
    bool late = false;
    service->CheckAndFixDependenciesAsync([&](DependencyStatus) { late = true; });
    // No step comes between the check and Quit, so the answer has no chance to be delivered before
    // the game ends.
    game->Quit();
    EXPECT_FALSE(late);
    // The log sink refers to lines, which is declared after game and would be destroyed before it.
    // Ending the game here keeps the sink's target alive for as long as the game can log.
    game.reset();
}

}  // namespace
}  // namespace zt
