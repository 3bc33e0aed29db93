/*
 * Sends each log line to the installed sink or, without one, to standard error, with one mutex
 * guarding the sink and the debug switch.
 */
#include "platform/engine/Log.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace zt {

void Logger::SetSink(LogSink sink) {
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
}

void Logger::Emit(bool isError, const std::string& line) const {
    std::lock_guard lock(mutex_);
    if (sink_) {
        // Runs with the lock held, so lines from several threads arrive one at a time and a slow
        // sink delays them all.
        sink_(isError, line);
        return;
    }
    std::fprintf(stderr, "%s%s\n", isError ? "error: " : "", line.c_str());
}

void Logger::Debug(const std::string& line) const {
    std::lock_guard lock(mutex_);
    if (sink_) {
        sink_(false, line);
        return;
    }
    if (showDebug_) std::fprintf(stderr, "debug: %s\n", line.c_str());
}

void Logger::SetShowDebug(bool show) {
    std::lock_guard lock(mutex_);
    showDebug_ = show;
}

bool Logger::ShowsDebug() const {
    std::lock_guard lock(mutex_);
    return showDebug_;
}

bool Logger::DebugFromEnvironment() {
    const char* v = std::getenv("ZOOMTAIL_LOG");
    // getenv gives null for an unset variable, which strcmp must not receive; the match is exact,
    // so "DEBUG" yields false.
    return v && std::strcmp(v, "debug") == 0;
}

std::function<void(const std::string&)> Logger::InfoFn(std::shared_ptr<Logger> log) {
    // log must not be null, since each call dereferences it unchecked.
    return [log = std::move(log)](const std::string& line) { log->Info(line); };
}

}  // namespace zt
