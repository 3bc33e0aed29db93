/*
 * Checks that a report folder is usable and, once started, catches fatal signals and writes a
 * crash report into that folder before the process dies. The check runs on a worker thread and
 * posts its result. Starting fills the process-wide gArmed block and installs OnFatalSignal, which
 * takes the path and version from there. Posted closures hold a weak reference to Shared, so they
 * do nothing after the service is destroyed. One service at a time holds the handlers through
 * gHolder, and Uninstall puts the former handlers back before it clears that claim.
 */
#include "platform/crash_report/DesktopCrashReport.hpp"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

namespace zt {

namespace {

using Level = DesktopCrashReportOptions::Level;

#if defined(ZT_SANITIZE)
constexpr bool kSanitizerBuild = true;
#else
constexpr bool kSanitizerBuild = false;
#endif

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr size_t kSignalCount = sizeof kSignals / sizeof kSignals[0];

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV";
        case SIGABRT: return "SIGABRT";
        case SIGBUS: return "SIGBUS";
        case SIGFPE: return "SIGFPE";
        case SIGILL: return "SIGILL";
        default: return "signal";
    }
}

// What the handler needs, made ready by Install: a handler may not allocate, lock or format
// with the library. Signal handlers are the process's, so this is too.
struct Armed {
    char path[4096] = {};
    char version[64] = {};
    struct sigaction previous[kSignalCount] = {};
    stack_t previousStack = {};
    char* altStack = nullptr;  // kept for the process's life: a later holder reuses it
    size_t altStackSize = 0;
    std::atomic<int> reporting{0};
};
Armed gArmed;
std::atomic<const void*> gHolder{nullptr};
static_assert(std::atomic<int>::is_always_lock_free, "the handler's flag must be lock-free");

// Everything below runs inside the handler: only write(2) and plain arithmetic.
class ReportOut {
public:
    explicit ReportOut(int fd) : fd_(fd) {}
    void Put(const char* s) {
        size_t n = 0;
        while (s[n] != '\0') ++n;
        Write(s, n);
    }
    // Digits come lowest first into buf and are reversed into out: 405 is stored as 5, 0, 4. The
    // do-while makes 0 print as one digit, and 24 bytes hold the 20 digits of the largest 64-bit
    // value.
    void Unsigned(unsigned long long v) {
        char buf[24];
        size_t n = 0;
        do {
            buf[n++] = static_cast<char>('0' + static_cast<int>(v % 10));
            v /= 10;
        } while (v != 0);
        char out[24];
        for (size_t i = 0; i < n; ++i) out[i] = buf[n - 1 - i];
        Write(out, n);
    }
    void Hex(uintptr_t v) {
        static constexpr char kDigits[] = "0123456789abcdef";
        char out[2 + 2 * sizeof v];
        size_t n = 0;
        out[n++] = '0';
        out[n++] = 'x';
        bool started = false;
        for (int shift = static_cast<int>(sizeof v * 8) - 4; shift >= 0; shift -= 4) {
            const unsigned d = static_cast<unsigned>((v >> shift) & 0xf);
            // Skips leading zeros but keeps those after the first nonzero digit, so 0x5030 keeps
            // both of its zeros; the shift == 0 test makes a zero address print as 0x0.
            if (d != 0 || started || shift == 0) {
                out[n++] = kDigits[d];
                started = true;
            }
        }
        Write(out, n);
    }

private:
    void Write(const char* s, size_t n) {
        while (n > 0) {
            const ssize_t w = ::write(fd_, s, n);
            // A partial write goes on from where it stopped and an interrupted one is tried again;
            // any other failure drops the rest of this piece.
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return;
            s += w;
            n -= static_cast<size_t>(w);
        }
    }
    int fd_;
};

void WriteReport(int fd, int sig, const siginfo_t* info) {
    ReportOut out(fd);
    out.Put("Zoomtail crash report\nsignal: ");
    out.Put(SignalName(sig));
    out.Put(" (");
    out.Unsigned(static_cast<unsigned long long>(sig));
    out.Put(")\n");
    // A positive code comes from the kernel: the address is the one that faulted.
    if (info && info->si_code > 0) {
        out.Put("address: ");
        out.Hex(reinterpret_cast<uintptr_t>(info->si_addr));
        out.Put("\n");
    }
    out.Put("version: ");
    out.Put(gArmed.version);
    out.Put("\ntime: ");
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    char when[32];
    const size_t n = FormatUtcTime(static_cast<long long>(now.tv_sec), when);
    when[n] = '\0';
    out.Put(when);
    out.Put("\npid: ");
    out.Unsigned(static_cast<unsigned long long>(getpid()));
    out.Put("\nstack trace:\n");
    void* frames[64];
    // At most 64 frames are kept. backtrace_symbols_fd writes straight to the descriptor, where
    // backtrace_symbols would allocate its result.
    const int depth = backtrace(frames, 64);
    backtrace_symbols_fd(frames, depth, fd);
    out.Put("end of report\n");
}

extern "C" void OnFatalSignal(int sig, siginfo_t* info, void*) {
    // One report per process: a second fault (another thread, or this handler) only dies.
    if (gArmed.reporting.exchange(1) == 0) {
        // Install built the path, so nothing is formatted here. Mode 0600 gives access to the
        // owner only, and a failed open skips the report but still goes on to die of the signal.
        const int fd = ::open(gArmed.path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            WriteReport(fd, sig, info);
            ::close(fd);
        }
    }
    // Die of the signal as if nothing had caught it, so the parent and core dumps see it.
    struct sigaction dfl{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    raise(sig);
    // Reached only if raise returns; 128 plus the signal number is the shell's convention, so
    // signal 11 exits with 139.
    _exit(128 + sig);
}

}  // namespace

// Runs inside the handler through WriteReport, so it uses only arithmetic and the caller's buffer.
// That buffer must hold 23 characters, such as "2000-02-29 00:00:00 UTC"; no terminator is
// written.
size_t FormatUtcTime(long long unixSeconds, char* out) {
    // 1970-01-01 .. 9999-12-31 23:59:59; anything outside shows as the nearest end.
    constexpr long long kLast = 253402300799LL;
    const long long t = std::clamp(unixSeconds, 0LL, kLast);
    const long long days = t / 86400, secs = t % 86400;
    // Civil date from a day count (the proleptic Gregorian calendar, eras of 400 years).
    const long long z = days + 719468;
    const long long era = z / 146097;
    const long long doe = z - era * 146097;
    // Takes the leap days out of doe so that dividing by 365 gives the year. The last term matters
    // on an era's final day: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give
    // 400.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months from March run in groups of five totalling 153 days. In the example doy is 365, so mp
    // is 11 and day is 365 - 337 + 1 = 29.
    const long long mp = (5 * doy + 2) / 153;
    const long long day = doy - (153 * mp + 2) / 5 + 1;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they belong to the next calendar year:
    // 399 + 1600 + 1 gives 2000, making the example 2000-02-29.
    const long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    size_t n = 0;
    auto digits = [&](long long v, int width) {
        for (int i = width - 1; i >= 0; --i) {
            long long p = 1;
            for (int k = 0; k < i; ++k) p *= 10;
            out[n++] = static_cast<char>('0' + static_cast<int>((v / p) % 10));
        }
    };
    auto put = [&](char c) { out[n++] = c; };
    digits(year, 4);
    put('-');
    digits(month, 2);
    put('-');
    digits(day, 2);
    put(' ');
    digits(secs / 3600, 2);
    put(':');
    digits(secs / 60 % 60, 2);
    put(':');
    digits(secs % 60, 2);
    for (const char c : {' ', 'U', 'T', 'C'}) put(c);
    return n;
}

// The service holds the one lasting reference; closures keep weak ones, so a failed lock means the
// service is gone and its pointer is not followed.
struct DesktopCrashReport::Shared {
    DesktopCrashReportOptions::LogFn log;
    DesktopCrashReport* service = nullptr;  // posted closures run on the main thread, as its destructor
};

DesktopCrashReport::DesktopCrashReport(Poster postToMainThread, DesktopCrashReportOptions options)
    : post_(std::move(postToMainThread)), options_(std::move(options)), shared_(std::make_shared<Shared>()) {
    shared_->log = options_.log;
    shared_->service = this;
    // DefaultInstance takes the constructing thread for the main one, so construct the service
    // there.
    mainThread_ = std::this_thread::get_id();
}

DesktopCrashReport::~DesktopCrashReport() {
    // The worker is joined first; a completion it has posted but that has not yet run will find
    // Shared expired and be dropped.
    Join();
    Uninstall();
}

void DesktopCrashReport::Log(Level level, const std::string& line) const {
    if (options_.log) options_.log(level, line);
}

std::vector<std::string> DesktopCrashReport::WaitingReports(const std::string& dir) {
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("crash-", 0) != 0 || it->path().extension() != ".txt") continue;
        std::error_code typeEc;
        if (it->is_regular_file(typeEc)) found.push_back(it->path().string());
    }
    // Names from Install carry a fixed-width UTC stamp, so sorting by name puts the oldest report
    // first.
    std::sort(found.begin(), found.end());
    return found;
}

void DesktopCrashReport::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) {
    // Waits for an earlier check: assigning to a std::thread that is still joinable would end the
    // program.
    Join();
    std::weak_ptr<Shared> weak = shared_;
    auto work = [dir = options_.reportsDir, post = post_, weak, done = std::move(onDone)]() mutable {
        namespace fs = std::filesystem;
        DependencyStatus status = DependencyStatus::Available;
        std::string detail;
        std::error_code ec;
        if (dir.empty()) {
            status = DependencyStatus::UnavailableMissing;
            detail = "no data folder";
        } else if (fs::create_directories(dir, ec)) {
            std::error_code modeEc;  // a folder left with the umask's mode still works
            fs::permissions(dir, fs::perms::owner_all, modeEc);  // reports name paths of this machine
        }
        if (status == DependencyStatus::Available && (ec || !fs::is_directory(dir, ec))) {
            status = ec == std::errc::permission_denied || ec == std::errc::read_only_file_system
                         ? DependencyStatus::UnavailablePermission
                         : DependencyStatus::UnavailableMissing;
            detail = ec ? ec.message() : "not a folder";
        } else if (status == DependencyStatus::Available && ::access(dir.c_str(), W_OK | X_OK) != 0) {
            // Adding a file to a folder takes both write and search permission on it, hence W_OK
            // with X_OK.
            status = DependencyStatus::UnavailablePermission;
            detail = "not writable";
        }
        std::vector<std::string> waiting = WaitingReports(dir);
        post([weak, status, dir, detail, waiting = std::move(waiting), done = std::move(done)] {
            const auto shared = weak.lock();
            if (!shared) return;  // the service is gone
            if (shared->log) {
                for (const auto& file : waiting)
                    shared->log(Level::Info, "a crash report is waiting: " + file +
                                                 " (attach it to a bug report, then delete it)");
                shared->log(Level::Debug, std::string("crash reports: dependency check ") +
                                              std::string(StatusName(status)) + " for " + dir +
                                              (detail.empty() ? "" : " (" + detail + ")"));
            }
            if (done) done(status);
        });
    };
    try {
        worker_ = std::thread(std::move(work));
    } catch (const std::system_error& e) {
        Log(Level::Error, std::string("crash reports: no thread for the dependency check: ") + e.what());
        post_([weak, done = std::move(onDone)] {
            if (weak.lock() && done) done(DependencyStatus::UnavailableOther);
        });
    }
}

void DesktopCrashReport::Join() {
    if (worker_.joinable()) worker_.join();
}

void DesktopCrashReport::DefaultInstance() {
    if (up_.exchange(true)) return;
    if (std::this_thread::get_id() == mainThread_) {
        Install();
        return;
    }
    // sigaltstack affects only the calling thread, so installation is handed to the main thread
    // instead of being done here.
    post_([weak = std::weak_ptr<Shared>(shared_)] {
        if (const auto shared = weak.lock()) shared->service->Install();
    });
}

void DesktopCrashReport::Install() {
    if (kSanitizerBuild) {
        Log(Level::Info, "crash reports are off in this sanitizer build: the sanitizers keep their own "
                         "fatal-signal handlers");
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    // Gives a name like crash-20261222-100000-4242.txt, the pattern WaitingReports looks for; the
    // process id separates games started in the same second.
    const std::string path =
        options_.reportsDir + "/crash-" + stamp + "-" + std::to_string(static_cast<long long>(getpid())) + ".txt";
    if (path.size() >= sizeof gArmed.path || options_.reportsDir.empty()) {
        Log(Level::Error, "crash reports are off: no usable folder for them (" + path + ")");
        return;
    }
    const void* expected = nullptr;
    // Claimed before gArmed is written, since another service's live handlers may need what it
    // holds.
    if (!gHolder.compare_exchange_strong(expected, this)) {
        Log(Level::Info, "crash reports: another game in this process already reports crashes");
        return;
    }
    std::copy(path.begin(), path.end(), gArmed.path);
    gArmed.path[path.size()] = '\0';
    const size_t v = std::min(options_.version.size(), sizeof gArmed.version - 1);
    std::copy(options_.version.begin(), options_.version.begin() + static_cast<std::ptrdiff_t>(v), gArmed.version);
    gArmed.version[v] = '\0';
    gArmed.reporting.store(0);

    // backtrace loads its unwinder on first use, which a handler must not do: load it now.
    void* warm[4];
    backtrace(warm, 4);

    // The handler runs on a stack of its own, so a stack overflow can still be reported. It is
    // this thread's (the main thread's): other threads crash on their own stacks.
    if (!gArmed.altStack) {
        gArmed.altStackSize = std::max<size_t>(64 * 1024, static_cast<size_t>(sysconf(_SC_MINSIGSTKSZ)) * 4);
        gArmed.altStack = new char[gArmed.altStackSize];
    }
    stack_t alt{};
    alt.ss_sp = gArmed.altStack;
    alt.ss_size = gArmed.altStackSize;
    if (sigaltstack(&alt, &gArmed.previousStack) != 0) {
        Log(Level::Error, "crash reports: no alternate signal stack; a stack overflow will leave no report");
        gArmed.previousStack.ss_flags = SS_DISABLE;
    }
    struct sigaction sa{};
    sa.sa_sigaction = OnFatalSignal;
    sigemptyset(&sa.sa_mask);
    // Reset on entry and not deferred: a fault inside the handler, or its re-raise, ends it.
    sa.sa_flags = static_cast<int>(SA_SIGINFO | SA_ONSTACK | SA_RESETHAND | SA_NODEFER);
    for (size_t i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &sa, &gArmed.previous[i]);
    // Set only after the handlers are in place, so the early returns above leave Uninstall nothing
    // to undo.
    installed_ = true;
    reportPath_ = path;
    Log(Level::Debug, "crash reports go to " + path);
}

void DesktopCrashReport::Uninstall() {
    // Only a service that installed gets past this, and only once, so another holder's handlers
    // are left alone.
    if (!installed_.exchange(false)) return;
    for (size_t i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &gArmed.previous[i], nullptr);
    sigaltstack(&gArmed.previousStack, nullptr);
    // Released last: a new holder could otherwise rewrite gArmed while the old handlers were still
    // set.
    gHolder.store(nullptr);
}

}  // namespace zt
