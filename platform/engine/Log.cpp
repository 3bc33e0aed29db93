#include "platform/engine/Log.hpp"

#include <cstdio>
#include <utility>

namespace zt {
namespace {
LogSink& Sink() {
    static LogSink sink;
    return sink;
}
void Emit(bool isError, const std::string& line) {
    if (Sink()) {
        Sink()(isError, line);
        return;
    }
    std::fprintf(stderr, "%s%s\n", isError ? "error: " : "", line.c_str());
}
}  // namespace

void SetLogSink(LogSink sink) { Sink() = std::move(sink); }
void Log(const std::string& line) { Emit(false, line); }
void LogError(const std::string& line) { Emit(true, line); }

}  // namespace zt
