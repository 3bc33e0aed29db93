#pragma once
// Shows a notice on the desktop through `notify-send`, the notification tool most Linux
// desktops ship. The texts go to it as arguments of its own, never through a shell, so
// nothing in a text is read as a command or an option. Each run is reaped: the game leaves
// no child behind, and one that hangs is ended when the game quits.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace zt {

class NotifySend {
public:
    using LogFn = std::function<void(bool isError, const std::string& line)>;

    // The full path of an executable `name` in one of the ':'-separated folders of
    // `searchPath` (as $PATH holds them), or "" when there is none.
    static std::string Find(const std::string& searchPath, const std::string& name = "notify-send");

    // `iconDir` holds the icons as NAME.svg; an icon that is not there is left out.
    NotifySend(std::string program, std::string appName, std::string iconDir, LogFn log = {});
    ~NotifySend();  // waits a moment for runs still going, then ends them
    NotifySend(const NotifySend&) = delete;
    NotifySend& operator=(const NotifySend&) = delete;

    // The argument vector Show runs.
    std::vector<std::string> Command(const std::string& title, const std::string& text,
                                     const std::string& icon) const;
    // Starts the program and returns at once; false when it could not be started.
    bool Show(const std::string& title, const std::string& text, const std::string& icon);
    // Collects runs that have ended, without waiting.
    void Reap();
    size_t Running() const { return children_.size(); }
    const std::string& program() const { return program_; }

private:
    std::string program_;
    std::string appName_;
    std::string iconDir_;
    LogFn log_;
    std::vector<pid_t> children_;
};

}  // namespace zt
