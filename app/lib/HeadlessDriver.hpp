#pragma once
// Runs the game with no window and answers one line per command read from a stream, so a
// script (a test, QA, a balance run) can play it the way a player would.
#include <functional>
#include <iosfwd>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "app/lib/Game.hpp"
#include "platform/engine/Ref.hpp"

namespace zt {

class Button;
class SceneObject;

class HeadlessDriver {
public:
    // `makeOptions` gives fresh options for each start (the first and every restart).
    explicit HeadlessDriver(std::function<GameOptions()> makeOptions);
    ~HeadlessDriver();

    bool Start(std::string* error);
    // Reads commands until "quit" or the end of input; returns the process exit code: 1 when
    // the save could not be written at quit or a restart failed, else 0.
    int Run(std::istream& in, std::ostream& out);
    // One command line; the answer has no trailing newline. Values come as they are (a
    // label's text may hold a line break); Run escapes them (\n, \\, \") so each answer is
    // one line. tree, events and opened answer escaped lines ending in "end".
    std::string Execute(const std::string& line);
    bool Finished() const { return finished_; }
    Game* game() { return game_.get(); }

    // Splits on spaces; double quotes group words ("PVE Rival Stage").
    static bool Tokenize(const std::string& line, std::vector<std::string>& out, std::string* error);

    using Command = std::function<std::string(HeadlessDriver&, const std::vector<std::string>&)>;
    // Later features add their own commands here.
    void AddCommand(const std::string& name, Command command) {
        if (name == "frames" || name == "tap") hotShadowed_ = true;
        commands_[name] = std::move(command);
    }
    // A command whose answer is several lines, each escaped by the command, ending in "end".
    void AddBlockCommand(const std::string& name, Command command) {
        blockCommands_.insert(name);
        AddCommand(name, std::move(command));
    }
    // A text in double quotes, escaped as an answer line needs.
    static std::string Quote(const std::string& text);

    // A TARGET: an object path from a scene root, or Type.field, Type.field[i], then /index/...
    SceneObject* Resolve(const std::string& target, std::string* error) const;
    // Runs `count` frames; fewer when SIGINT or SIGTERM arrives. Returns the frames run.
    long long Frames(long long count);

    // The longest run one `frames`, `advance` or `tap` may ask for: 30 days of game time.
    static constexpr long long kMaxFrames = 30LL * 24 * 3600 * 60;
    // SIGINT and SIGTERM end a long run and then the session, with the save written.
    static void CatchStopSignals();
    static int StopSignal();

private:
    std::string Get(const std::vector<std::string>& args);
    std::string Set(const std::vector<std::string>& args);
    std::string Tap(const std::vector<std::string>& args);
    std::string FramesCommand(const std::vector<std::string>& args);
    std::string Press(const std::vector<std::string>& args);
    std::string PressBound(const std::vector<std::string>& args);
    std::string Tree(const std::vector<std::string>& args);
    std::string Field(const std::vector<std::string>& args);
    std::string Dispatch(const std::vector<std::string>& args);
    // With `importFile`, the save is replaced by it between the two sessions.
    std::string Restart(const std::string& importFile = "");
    std::string Screenshot(const std::vector<std::string>& args);
    std::string Quit();
    // "ok", or why the store has not written the changes yet (disk full, read-only).
    std::string SavedAnswer();
    std::string Interrupted(long long done, long long asked);

    std::function<GameOptions()> makeOptions_;
    std::unique_ptr<Game> game_;
    std::map<std::string, Command> commands_;
    std::set<std::string> blockCommands_;
    bool finished_ = false;
    bool failed_ = false;
    std::vector<std::string> spareWords_;  // the last line's words, for the next line
    // A script's most frequent lines, frames and tap, skip the lookup of added commands unless
    // one took either name.
    bool hotShadowed_ = false;
    Ref<SceneObject> tapArea_;  // the tap area last tapped, and its button
    Ref<Button> tapButton_;
    // Before the game goes: a reference is never read once its engine is gone.
    void ForgetTapArea() {
        tapArea_ = nullptr;
        tapButton_ = nullptr;
    }
};

}  // namespace zt
