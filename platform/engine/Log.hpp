#pragma once
// Developer log: plain lines the player never sees. Each engine owns one; the host chooses
// where its lines go and hands the same log to the services it wires to that engine.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace zt {

using LogSink = std::function<void(bool isError, const std::string& line)>;

// Thread-safe: services log from their own threads.
class Logger {
public:
    void SetSink(LogSink sink);  // an empty sink restores the default (stderr)
    void Info(const std::string& line) const { Emit(false, line); }
    void Error(const std::string& line) const { Emit(true, line); }
    // Detail for developers: a sink gets it as an info line; standard error shows it only
    // once debug output is switched on (ZOOMTAIL_LOG=debug in the programs).
    void Debug(const std::string& line) const;
    void SetShowDebug(bool show);
    bool ShowsDebug() const;
    // True when the environment asks for debug output (ZOOMTAIL_LOG=debug).
    static bool DebugFromEnvironment();

    // A plain line function for services that take one, keeping this log alive.
    static std::function<void(const std::string&)> InfoFn(std::shared_ptr<Logger> log);

private:
    void Emit(bool isError, const std::string& line) const;
    mutable std::recursive_mutex mutex_;  // a sink may log again
    LogSink sink_;
    bool showDebug_ = false;
};

}  // namespace zt
