#pragma once
// Developer log: plain lines the player never sees. The host chooses where they go.
#include <functional>
#include <string>

namespace zt {

using LogSink = std::function<void(bool isError, const std::string& line)>;

void SetLogSink(LogSink sink);  // empty sink restores the default (stderr)
void Log(const std::string& line);
void LogError(const std::string& line);

}  // namespace zt
