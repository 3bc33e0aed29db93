#pragma once
// The desktop's crash reports. The dependency check makes the reports folder (in the data
// folder) and lists the reports a crash left there, on a worker thread; its lines and its
// status come back through the poster. DefaultInstance installs handlers for the fatal
// signals (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) that write a report - signal, stack
// trace, game version, time - and then let the process die of the signal as it would have.
//
// Signal handlers belong to the process: one service at a time holds them; a second one is
// brought up without handlers and says so. Sanitizer builds keep the sanitizers' own
// handlers. The destructor joins the worker and puts the previous handlers back.
#include <cstddef>
#include <functional>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/crash_report/CrashReporting.hpp"

namespace zt {

struct DesktopCrashReportOptions {
    enum class Level { Debug, Info, Error };
    using LogFn = std::function<void(Level, const std::string& line)>;

    std::string reportsDir;  // where reports are written, made by the check
    std::string version;     // the game version written into each report
    LogFn log;               // main thread only (posted); empty = nothing is logged
};

class DesktopCrashReport final : public CrashReporting {
public:
    static constexpr const char* kFolderName = "crash_reports";

    DesktopCrashReport(Poster postToMainThread, DesktopCrashReportOptions options);
    ~DesktopCrashReport() override;

    DesktopCrashReport(const DesktopCrashReport&) = delete;
    DesktopCrashReport& operator=(const DesktopCrashReport&) = delete;

    // The check's lines and `done` come back through the poster, on the main thread.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    // Installs the handlers. Called off the main thread (the alternate stack is a thread's
    // own), it posts the installation to the main thread.
    void DefaultInstance() override;
    bool IsUp() const { return up_; }

    // Waits for a check in flight; its completion has been posted when this returns (quit).
    void Join();
    // True while this service's handlers are the process's.
    bool HandlersInstalled() const { return installed_; }
    // The file this process's report goes to (set once the handlers are installed).
    const std::string& ReportPath() const { return reportPath_; }

    // The reports in `dir`, oldest first (their names carry the time).
    static std::vector<std::string> WaitingReports(const std::string& dir);

private:
    struct Shared;
    Poster post_;
    DesktopCrashReportOptions options_;
    std::shared_ptr<Shared> shared_;  // posted completions hold it weakly
    std::thread worker_;
    std::thread::id mainThread_;
    std::string reportPath_;
    std::atomic<bool> up_{false};
    std::atomic<bool> installed_{false};

    void Log(DesktopCrashReportOptions::Level level, const std::string& line) const;
    void Install();
    void Uninstall();
};

// Writes "YYYY-MM-DD HH:MM:SS UTC" for a time in seconds since the Unix epoch into out (at
// least 24 bytes) and returns the length. Pure arithmetic: safe inside a signal handler.
size_t FormatUtcTime(long long unixSeconds, char* out);

}  // namespace zt
