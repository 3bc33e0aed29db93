// A small program the crash-report tests run as a child: it brings the desktop crash reports up
// on a folder, prints the service's log lines, and then crashes the way it is told.
//   zoomtail-crash-probe DIR check          the dependency check alone (a "next start")
//   zoomtail-crash-probe DIR HOW            check, start, then crash by HOW:
//     segv (a write to a page with no access), overflow (a stack overflow), bus (a read past the
//     end of a mapped file), abort, ill (a trap instruction), fpe (raised)
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <iostream>
#include <mutex>
#include <string>

#include "platform/crash_report/DesktopCrashReport.hpp"

namespace {

// The main-thread queue, as the engine keeps it.
struct Queue {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::function<void()>> items;
    void Post(std::function<void()> fn) {
        {
            std::lock_guard lock(mutex);
            items.push_back(std::move(fn));
        }
        ready.notify_one();
    }
    void RunOne() {
        std::unique_lock lock(mutex);
        ready.wait(lock, [&] { return !items.empty(); });
        auto fn = std::move(items.front());
        items.pop_front();
        lock.unlock();
        fn();
    }
};

// Deep enough to run past any stack; the pad keeps each frame large and the sum keeps the
// calls from becoming a loop.
int Deep(int n) {
    volatile char pad[4096];
    pad[0] = static_cast<char>(n);
    if (n < 0) return 0;
    return Deep(n + 1) + pad[0];
}

int Crash(const std::string& how) {
    if (how == "segv") {
        void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (page == MAP_FAILED) return 2;
        *static_cast<volatile int*>(page) = 1;
    } else if (how == "overflow") {
        return Deep(static_cast<int>(how.size()));
    } else if (how == "bus") {
        FILE* f = tmpfile();  // empty: the mapped page has no file behind it
        if (!f) return 2;
        void* page = mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fileno(f), 0);
        if (page == MAP_FAILED) return 2;
        return *static_cast<volatile int*>(page);
    } else if (how == "abort") {
        std::abort();
    } else if (how == "ill") {
        __builtin_trap();
    } else if (how == "fpe") {
        raise(SIGFPE);
    }
    return 3;  // not crashed
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: zoomtail-crash-probe DIR check|segv|overflow|bus|abort|ill|fpe\n";
        return 2;
    }
    const std::string how = argv[2];
    Queue queue;
    zt::DesktopCrashReportOptions options;
    options.reportsDir = argv[1];
    options.version = ZT_VERSION;
    options.log = [](zt::DesktopCrashReportOptions::Level, const std::string& line) {
        std::cout << line << std::endl;
    };
    zt::DesktopCrashReport service([&](std::function<void()> fn) { queue.Post(std::move(fn)); }, options);
    using Status = zt::CrashReporting::DependencyStatus;
    Status status = Status::UnavailableOther;
    service.CheckAndFixDependenciesAsync([&](Status s) { status = s; });
    service.Join();
    queue.RunOne();
    std::cout << "status " << zt::CrashReporting::StatusName(status) << std::endl;
    if (how == "check") return 0;
    if (status != Status::Available) return 1;
    service.DefaultInstance();
    std::cout << "installed " << (service.HandlersInstalled() ? 1 : 0) << std::endl;
    return Crash(how);
}
