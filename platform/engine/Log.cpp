#include "platform/engine/Log.hpp"

#include <cstdio>
#include <utility>

namespace zt {

void Logger::SetSink(LogSink sink) {
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
}

void Logger::Emit(bool isError, const std::string& line) const {
    std::lock_guard lock(mutex_);
    if (sink_) {
        sink_(isError, line);
        return;
    }
    std::fprintf(stderr, "%s%s\n", isError ? "error: " : "", line.c_str());
}

std::function<void(const std::string&)> Logger::InfoFn(std::shared_ptr<Logger> log) {
    return [log = std::move(log)](const std::string& line) { log->Info(line); };
}

}  // namespace zt
