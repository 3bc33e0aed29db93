/*
 * Drives a windowless game from text: Run reads a line, Execute splits it into words and hands
 * them to Dispatch, and the result goes back as text. Dispatch looks among the added commands
 * before the built-in ones, apart from a shortcut for frames and tap. Handlers work on game_, so
 * Start has to succeed before a command can do more than report that no game is running. Objects
 * named by press, text, tree and the like are found through Resolve, which walks the live scene.
 * Quit and Restart drop or replace game_ and clear the remembered tap area first. A stop signal
 * sets one process-wide number that the frame loops and Run poll.
 */
#include "app/lib/HeadlessDriver.hpp"

#include "app/lib/AchievementCommands.hpp"
#include "app/lib/AdCommands.hpp"
#include "app/lib/SaleCommands.hpp"
#include "app/lib/StoreCommands.hpp"
#include "app/lib/BoostCommands.hpp"
#include "app/lib/RaceCommands.hpp"
#include "app/lib/EquipmentCommands.hpp"
#include "app/lib/NoticeCommands.hpp"
#include "app/lib/RemoteAndWindowCommands.hpp"
#include "app/lib/SaveCommands.hpp"

#include <signal.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <istream>
#include <ostream>
#include <sstream>

#include "core/GameMaster.hpp"
#include "platform/analytics/FakeAnalytics.hpp"
#include "platform/device/FakeUrlOpener.hpp"
#include "platform/engine/NullAudioBackend.hpp"
#include "platform/localization/Localization.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/Text.hpp"
#include "platform/engine/TypeRegistry.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "platform/sdl/OffscreenRenderer.hpp"

namespace zt {
namespace {
std::string Err(const std::string& why) { return "error: " + why; }

// Set by the handler and polled by Frames, Tap and Run. Nothing resets it, so after a signal a
// further Frames call returns 0 at once. The type is one a signal handler may write, which is why
// the handler stores the number and leaves the real work to the loops.
volatile sig_atomic_t gStopSignal = 0;
extern "C" void OnStopSignal(int sig) { gStopSignal = sig; }

// Succeeds when the whole text is one number: "12x", " 12", "+12" and "" are refused, and so is a
// value too large for the type. On failure v may be left unset, so callers test the result before
// reading it.
bool ParseLong(const std::string& s, long long& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}
bool ParseInt(const std::string& s, int& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}
// from_chars accepts "inf" and "nan" as well, so the isfinite test is what keeps them out of the
// preferences and the frame arithmetic.
bool ParseFloat(const std::string& s, float& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size() && std::isfinite(v);
}
// Gives the shortest text that reads back as the same float, whatever the locale: 0.1f becomes
// "0.1". to_chars writes no terminating zero, so the string is cut at r.ptr.
std::string FloatText(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
// Every answer is one line: a text's line breaks, backslashes and quotes are escaped.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        // The backslash goes in front and the character itself is added at the end of the loop.
        // Line breaks are replaced whole by two characters, so those branches skip that last step.
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (c == '\r') {
            out += "\\r";
            continue;
        }
        out += c;
    }
    return out;
}
std::string Quote(const std::string& s) { return "\"" + Escape(s) + "\""; }
// The operation's declared type decides how the text is read: "1" is an int for Int, the string
// "1" for String, and refused for Bool, which takes just true or false. An operation without an
// argument refuses whatever is given.
bool ParseBindArg(const std::string& s, OperationInfo::ArgType type, BindArg& out) {
    switch (type) {
        case OperationInfo::ArgType::None: return false;
        case OperationInfo::ArgType::Int: {
            int v;
            if (!ParseInt(s, v)) return false;
            out = v;
            return true;
        }
        case OperationInfo::ArgType::Float: {
            float v;
            if (!ParseFloat(s, v)) return false;
            out = v;
            return true;
        }
        case OperationInfo::ArgType::Bool:
            if (s != "true" && s != "false") return false;
            out = s == "true";
            return true;
        case OperationInfo::ArgType::String: out = s; return true;
    }
    // Each listed type returns inside the switch; this is for a value outside them.
    return false;
}
}  // namespace

// These calls fill the command table before Start, so no game exists yet while they run.
// AddCommand overwrites an entry of the same name, which makes the later of two equal names the
// one that counts.
HeadlessDriver::HeadlessDriver(std::function<GameOptions()> makeOptions) : makeOptions_(std::move(makeOptions)) {
    AddRemoteAndWindowCommands(*this);
    AddAdCommands(*this);
    AddStoreCommands(*this);
    AddEquipmentCommands(*this);
    AddBoostCommands(*this);
    AddRaceCommands(*this);
    AddAchievementCommands(*this);
    AddNoticeCommands(*this);
    AddSaleCommands(*this);
}

// Covers a driver dropped without a quit command or a finished Run. An error from this last Quit
// has no one left to hear it. The tap references are declared after game_, so they are destroyed
// before it.
HeadlessDriver::~HeadlessDriver() {
    if (game_) game_->Quit();
}

bool HeadlessDriver::Start(std::string* error) {
    GameOptions options = makeOptions_();
    options.loadingScene = true;  // as the window starts; the first command finds the room up
    ForgetTapArea();
    game_ = Game::Create(std::move(options), error);
    if (!game_) return false;
    // Waits out the loading scene here, so that the commands which follow can look up objects of
    // the main scene.
    if (!game_->AwaitMainScene(error)) return false;
    game_->Step();  // the first frame starts the scene, as the window's first frame does
    return true;
}

bool HeadlessDriver::Tokenize(const std::string& line, std::vector<std::string>& out, std::string* error) {
    // The words are written over the strings already in `out`, so a caller reusing one
    // vector for every line keeps their buffers.
    size_t count = 0;
    // Hands out the next word slot, growing the vector when the old ones run out. Growing may move
    // the strings, so a reference from here must not be kept across another call.
    auto next = [&]() -> std::string& {
        if (count == out.size()) out.emplace_back();
        return out[count++];
    };
    // '\r' counts as a space, so a script with Windows line ends does not leave one stuck to its
    // last word.
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && space(line[i])) ++i;
        if (i >= line.size()) break;
        // A quote groups words when it starts one. In the middle of a word it is an ordinary
        // character: a"b c" gives the two words a"b and c". An empty pair of quotes gives an empty
        // word, which is how a script passes an empty value.
        if (line[i] == '"') {
            std::string& tok = next();
            tok.clear();
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '\\' && i < line.size()) {
                    // The escapes of the answers read back: \n and \r are the line-end characters.
                    const char escaped = line[i++];
                    // Undoes Escape, so an answer can be pasted back into a command. A backslash
                    // before another character yields that character, which covers \" and \\.
                    tok += escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped;
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    tok += c;
                }
            }
            if (!closed) {
                out.resize(count - 1);  // the words before the open quote
                if (error) *error = "unclosed quote";
                return false;
            }
        } else {
            const size_t start = i;
            while (i < line.size() && !space(line[i])) ++i;
            next().assign(line, start, i - start);
        }
    }
    // Cuts off words left over from a longer earlier line. After "set int K 5", the line "tap" has
    // to yield one word, not four.
    out.resize(count);
    return true;
}

SceneObject* HeadlessDriver::Resolve(const std::string& target, std::string* error) const {
    Engine& e = game_->engine();
    // A plain scene path wins; the text is taken apart as Type.field just when no object has that
    // path.
    if (SceneObject* o = e.FindPath(target)) return o;
    const size_t dot = target.find('.');
    const size_t slash = target.find('/');
    // The dot has to come before the first slash to separate a type from a field. In "A/b.c" it
    // belongs to an object name, so the target can only have been a path and the search ends here.
    if (dot == std::string::npos || (slash != std::string::npos && slash < dot)) {
        if (error) *error = "no object " + target;
        return nullptr;
    }
    const std::string typeName = target.substr(0, dot);
    std::string rest = target.substr(dot + 1);
    std::string tail;
    // Splits off the child steps. "Shop.items[2]/0/1" has typeName "Shop" and rest "items[2]/0/1",
    // which becomes rest "items[2]" and tail "0/1".
    if (size_t s = rest.find('/'); s != std::string::npos) {
        tail = rest.substr(s + 1);
        rest = rest.substr(0, s);
    }
    int index = 0;
    std::string field = rest;
    if (size_t b = rest.find('['); b != std::string::npos) {
        // The test for ']' comes first because it guarantees two bracket characters, without which
        // the length below would wrap around. For "items[2]", b is 5 and the size 8, so one
        // character from position 6 is read: "2". Empty brackets fail in ParseInt.
        if (rest.back() != ']' || !ParseInt(rest.substr(b + 1, rest.size() - b - 2), index)) {
            if (error) *error = "bad index in " + target;
            return nullptr;
        }
        field = rest.substr(0, b);
    }
    Component* c = e.FindComponentByType(typeName);
    const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
    // Both are needed: the live component to read from, and the registered type that knows how to
    // reach its fields.
    if (!c || !info) {
        if (error) *error = "no live " + typeName;
        return nullptr;
    }
    auto it = info->fields.find(field);
    if (it == info->fields.end()) {
        if (error) *error = typeName + " has no field " + field;
        return nullptr;
    }
    SceneObject* o = it->second.object(*c, index);
    if (!o) {
        if (error) *error = target + " is unset";
        return nullptr;
    }
    // Walks down by child position: a tail of "0/1" means the first child, then that child's
    // second. Empty steps are skipped, so a trailing or doubled slash does no harm.
    std::stringstream ss(tail);
    std::string seg;
    while (std::getline(ss, seg, '/')) {
        if (seg.empty()) continue;
        int ci;
        if (!ParseInt(seg, ci) || !o->Child(ci)) {
            if (error) *error = "no child " + seg + " under " + o->Path();
            return nullptr;
        }
        o = o->Child(ci);
    }
    return o;
}

// Affects the whole process, so it is left to the program to call and is not done by the
// constructor.
void HeadlessDriver::CatchStopSignals() {
    struct sigaction action{};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a read of the next command ends too
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int HeadlessDriver::StopSignal() { return gStopSignal; }

// The signal is tested before each step, so the count returned is of whole frames that ran. A
// result below `count` is how callers recognise an interruption.
long long HeadlessDriver::Frames(long long count) {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    auto nextReport = started + std::chrono::seconds(1);
    for (long long i = 0; i < count; ++i) {
        if (gStopSignal != 0) return i;
        game_->Step();
        // The clock is read every 4096 frames only: a long run is tens of millions of them.
        if ((i & 4095) == 4095 && Clock::now() >= nextReport) {
            // Moves on by a fixed second and not from the current time, so the reports keep their
            // rhythm although the clock is looked at in batches. They go to stderr, which leaves
            // the answers on the output stream undisturbed.
            nextReport += std::chrono::seconds(1);
            std::fprintf(stderr, "zoomtail: %lld of %lld frames (%.0f%%)\n", i + 1, count,
                         100.0 * static_cast<double>(i + 1) / static_cast<double>(count));
        }
    }
    return count;
}

std::string HeadlessDriver::Interrupted(long long done, long long asked) {
    return Err("interrupted after " + std::to_string(done) + " of " + std::to_string(asked) + " frames");
}

// The value is already in the running game when this is asked; an error here means it may be lost
// when the process ends, not that the command was refused.
std::string HeadlessDriver::SavedAnswer() {
    const std::string error = game_->StoreError();
    return error.empty() ? "ok" : Err("kept in memory, not saved yet: " + error);
}

int HeadlessDriver::Run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!finished_ && gStopSignal == 0 && std::getline(in, line)) {
        // One answer line per input line: tree, events and opened end their block with "end"
        // and escape each line themselves; every other answer is escaped here.
        std::vector<std::string> a;
        // Run needs the command's name to know who escapes the answer. A line that does not split
        // is no block: Execute reports the unclosed quote, and that answer is escaped like other
        // single lines.
        const bool block = Tokenize(line, a, nullptr) && !a.empty() &&
                           (a[0] == "tree" || a[0] == "events" || a[0] == "opened" || blockCommands_.count(a[0]));
        const std::string answer = Execute(line);
        // Flushed for each line, because a script at the other end of a pipe waits for this answer
        // before it sends its next command.
        out << (block ? answer : Escape(answer)) << '\n' << std::flush;
    }
    // Input that ends, or a signal, leaves the game running; quitting here is what writes the save
    // in those cases.
    if (!finished_) Quit();
    // A script learns from the exit code, as from the desktop game's, that progress was lost.
    if (failed_) return 1;
    // The shell's convention for a signal: SIGINT is 2 and gives 130, SIGTERM is 15 and gives 143.
    // A lost save has returned 1 above and takes precedence.
    return gStopSignal != 0 ? 128 + gStopSignal : 0;
}

std::string HeadlessDriver::Execute(const std::string& line) {
    // The words of the last line are reused: a script's lines mostly repeat their shape. Taken
    // out while in use, so a command that runs another line has a vector of its own.
    std::vector<std::string> a = std::move(spareWords_);
    // Returns the words on every way out, the early returns included. A nested Execute starts with
    // an empty vector and puts its own back first; the outer one then overwrites it.
    struct GiveBack {
        std::vector<std::string>& words;
        std::vector<std::string>& spare;
        ~GiveBack() { spare = std::move(words); }
    } giveBack{a, spareWords_};
    std::string why;
    if (!Tokenize(line, a, &why)) return Err(why);
    // A blank line or a comment does nothing, and is answered like every line.
    if (a.empty() || a[0][0] == '#') return "ok";
    // Tested after blank lines and comments, so those still get "ok" once the game has quit.
    if (!game_) return Err("the game is not running");
    // The command may itself have quit the game or failed to restart it, so game_ can be null from
    // here on. That is why both checks below test it first.
    std::string answer = Dispatch(a);
    // The quit question was answered yes (by a press or by Escape): quit as the window would.
    if (game_ && !finished_ && game_->QuitRequested()) {
        const std::string quit = Quit();
        // A quit that went well leaves the command's own answer standing: a press that ends the
        // game still answers "ok". An error replaces it, since the lost save matters more.
        if (quit != "ok") answer = quit;
    }
    // The settings window's import replaces the save between two sessions, as `restart` does.
    if (game_ && !finished_ && !game_->PendingImport().empty()) {
        const std::string file = game_->PendingImport();  // a copy: the game goes in the restart
        const std::string restarted = Restart(file);
        if (restarted != "ok") answer = restarted;
    }
    return answer;
}

std::string HeadlessDriver::Dispatch(const std::vector<std::string>& a) {
    std::string why;
    const std::string& cmd = a[0];
    if (!hotShadowed_) {
        if (cmd == "frames") return FramesCommand(a);
        if (cmd == "tap") return Tap(a);
    }
    // Added commands come before the built-in ones below, so adding one under a name such as "get"
    // replaces it.
    if (auto it = commands_.find(cmd); it != commands_.end()) return it->second(*this, a);
    if (cmd == "advance") {
        float s;
        constexpr double kMaxSeconds = static_cast<double>(kMaxFrames) / 60.0;
        if (a.size() != 2 || !ParseFloat(a[1], s) || s < 0) return Err("usage: advance SECONDS");
        // Compared as seconds before the conversion, so a huge number cannot overflow the frame
        // count. kMaxFrames / 60 is 2592000 seconds.
        if (static_cast<double>(s) > kMaxSeconds) {
            return Err("advance takes at most " + std::to_string(std::llround(kMaxSeconds)) + " seconds (30 days)");
        }
        // Sixty frames make a second, rounded to the nearest frame: 1.5 gives 90, 0.01 gives 1
        // (from 0.6), and 0.005 gives 0, which runs nothing and answers "ok".
        const long long n = std::llround(static_cast<double>(s) * 60.0);
        const long long done = Frames(n);
        return done < n ? Interrupted(done, n) : "ok";
    }
    // Reached when an added command has taken one of the two names: the shortcut above is then off
    // for both, and the other still needs its built-in version.
    if (cmd == "frames") return FramesCommand(a);
    if (cmd == "tap") return Tap(a);
    if (cmd == "press") return Press(a);
    if (cmd == "press-bound") return PressBound(a);
    if (cmd == "key") {
        if (a.size() == 2 && a[1] == "escape") {
            switch (game_->Escape()) {
                case Game::EscapeAnswer::Closed: return "closed";
                case Game::EscapeAnswer::Asked: return "asked";
                // Destroys the game, so nothing after this may use game_; Execute checks for that.
                case Game::EscapeAnswer::Quit: return Quit();
                case Game::EscapeAnswer::Ignored: return "ignored";
            }
        }
        if (a.size() != 3 || a[1] != "space" || (a[2] != "down" && a[2] != "up"))
            return Err("usage: key space down|up, key escape");
        // Sets the key's state and runs no frame. Holding it for a while is spelled out as key
        // space down, frames N, key space up.
        game_->engine().input().SetKey(Key::Space, a[2] == "down");
        return "ok";
    }
    if (cmd == "get") return Get(a);
    if (cmd == "set") return Set(a);
    if (cmd == "text" || cmd == "active" || cmd == "fill") {
        if (a.size() != 2) return Err("usage: " + cmd + " TARGET");
        SceneObject* o = Resolve(a[1], &why);
        if (!o) return Err(why);
        // Asks about the object together with its parents, unlike the [on] and [off] of tree,
        // which show the object's own switch.
        if (cmd == "active") return o->ActiveInHierarchy() && !o->IsDestroyed() ? "true" : "false";
        if (cmd == "text") {
            Text* t = o->GetComponent<Text>();
            return t ? t->text : Err(a[1] + " has no text");
        }
        Image* img = o->GetComponent<Image>();
        return img ? FloatText(img->fillAmount) : Err(a[1] + " has no image");
    }
    if (cmd == "tree") return Tree(a);
    if (cmd == "field") return Field(a);
    if (cmd == "events") {
        std::string out;
        // Without the fake analytics there is nothing to list and the answer is a bare "end", so a
        // script reads the block the same way.
        if (FakeAnalytics* fa = game_->fakeAnalytics())
            for (const std::string& ev : fa->TakeEvents()) out += Escape(ev) + "\n";
        return out + "end";
    }
    if (cmd == "clock") {
        if (a.size() != 2) return Err("usage: clock YYYY-MM-DDTHH:MM:SS");
        auto ticks = ParseLocalDateTime(a[1]);
        if (!ticks) return Err("bad date-time " + a[1]);
        // The time can be set just when the game was started with a stepped clock; otherwise it
        // follows the system.
        if (!game_->steppedClock()) return Err("the clock follows the system in this run");
        game_->steppedClock()->Set(*ticks);
        return "ok";
    }
    if (cmd == "lang") return game_->localization().CurrentLanguage();
    if (cmd == "audio") {
        auto* null = dynamic_cast<NullAudioBackend*>(&game_->audio());
        return null ? null->Describe() : Err("this run plays sound on a device");
    }
    if (cmd == "opened") {
        std::string out;
        // The list is read and left in place, so asking twice can show the same entries again.
        if (FakeUrlOpener* f = game_->fakeUrlOpener())
            for (const std::string& url : f->opened) out += Escape(url) + "\n";
        return out + "end";
    }
    if (cmd == "restart") return Restart();
    if (cmd == "screenshot") return Screenshot(a);
    if (cmd == "quit") return Quit();
    return Err("unknown command " + cmd);
}

std::string HeadlessDriver::FramesCommand(const std::vector<std::string>& a) {
    long long n;
    if (a.size() != 2 || !ParseLong(a[1], n) || n < 0) return Err("usage: frames N");
    if (n > kMaxFrames) return Err("frames takes at most " + std::to_string(kMaxFrames) + " (30 days)");
    const long long done = Frames(n);
    return done < n ? Interrupted(done, n) : "ok";
}

std::string HeadlessDriver::Get(const std::vector<std::string>& a) {
    if (a.size() != 3) return Err("usage: get int|float|string KEY");
    PrefStore& p = game_->prefs();
    const std::string& key = a[2];
    // The store has no "exists": a key is absent when two different defaults both come back.
    if (a[1] == "int") {
        const int x = p.GetInt(key, 0);
        // A stored 0 comes back as 0 for the second default too and is answered "0"; a missing key
        // gives 0 and then 1. A stored 1 fails the first half and is answered as it is. The float
        // and string branches work alike.
        if (x == 0 && p.GetInt(key, 1) == 1) return "absent";
        return std::to_string(x);
    }
    if (a[1] == "float") {
        const float x = p.GetFloat(key, 0.0f);
        if (x == 0.0f && p.GetFloat(key, 1.0f) == 1.0f) return "absent";
        return FloatText(x);
    }
    if (a[1] == "string") {
        const std::string x = p.GetString(key, "");
        if (x.empty() && p.GetString(key, "\x01") == "\x01") return "absent";
        return x;
    }
    return Err("type must be int, float or string");
}

std::string HeadlessDriver::Set(const std::vector<std::string>& a) {
    if (a.size() != 4) return Err("usage: set int|float|string KEY VALUE");
    // A value that does not parse returns before the store is touched, so a refused set changes
    // nothing.
    PrefStore& p = game_->prefs();
    if (a[1] == "int") {
        int v;
        if (!ParseInt(a[3], v)) return Err("not a 32-bit integer: " + a[3]);
        p.SetInt(a[2], v);
    } else if (a[1] == "float") {
        float v;
        if (!ParseFloat(a[3], v)) return Err("not a number: " + a[3]);
        p.SetFloat(a[2], v);
    } else if (a[1] == "string") {
        p.SetString(a[2], a[3]);
    } else {
        return Err("type must be int, float or string");
    }
    // Confirmed means handed to the writer: a kill right after the answer keeps the value.
    p.EndFrame();
    return SavedAnswer();
}

// Each tap is a press followed by one frame, so N taps also take N frames and share the frame
// limit. `tap 0` does nothing and answers "ok". Taps made before a failure or a signal stay made,
// and the answer tells how many.
std::string HeadlessDriver::Tap(const std::vector<std::string>& a) {
    long long n = 1;
    if (a.size() > 2 || (a.size() == 2 && (!ParseLong(a[1], n) || n < 0))) return Err("usage: tap [N]");
    if (n > kMaxFrames) return Err("tap takes at most " + std::to_string(kMaxFrames) + " (30 days of frames)");
    for (long long i = 0; i < n; ++i) {
        if (gStopSignal != 0) return Interrupted(i, n);
        // Looked up again for each tap, since a press or the frame after it may have changed the
        // scene. Comparing the area with the remembered one then tells whether the remembered
        // button still applies.
        GameMaster* gm = GameMaster::myInstance(game_->engine());
        SceneObject* area = gm ? gm->tapScreen.Get() : nullptr;
        // The area's first button stays its first (components are only ever added): found
        // once for as long as the area lives.
        Button* b = area && area == tapArea_.Get() ? tapButton_.Get() : nullptr;
        if (area && !b) {
            b = area->GetComponent<Button>();
            tapArea_ = area;
            tapButton_ = b;
        }
        if (!b || !game_->engine().Press(*b)) {
            const std::string done = i > 0 ? " after " + std::to_string(i) + " taps" : "";
            return Err("the tap area is hidden or covered" + done);
        }
        game_->Step();
    }
    return "ok";
}

// Runs no frame, unlike tap; what the press sets off over time needs a `frames` or `advance` after
// it.
std::string HeadlessDriver::Press(const std::vector<std::string>& a) {
    if (a.size() != 2) return Err("usage: press TARGET");
    std::string why;
    SceneObject* o = Resolve(a[1], &why);
    if (!o) return Err(why);
    Button* b = o->GetComponent<Button>();
    if (!b) return Err(a[1] + " is not a button");
    if (!game_->engine().Press(*b)) return Err(a[1] + " is not active or not interactable");
    return "ok";
}

std::string HeadlessDriver::PressBound(const std::vector<std::string>& a) {
    if (a.size() < 2 || a.size() > 3) return Err("usage: press-bound Type.Operation [ARG]");
    const size_t dot = a[1].find('.');
    if (dot == std::string::npos) return Err("usage: press-bound Type.Operation [ARG]");
    const std::string_view type = std::string_view(a[1]).substr(0, dot), op = std::string_view(a[1]).substr(dot + 1);
    // Topmost first, as a player would see it: the tree walked from its last object back.
    const auto pressFirst = [&](auto& self, SceneObject& o) -> bool {
        if (o.IsDestroyed()) return false;
        for (int i = o.ChildCount() - 1; i >= 0; --i)
            if (self(self, *o.Child(i))) return true;
        Button* b = o.GetComponent<Button>();
        if (!b) return false;
        for (const Binding& bind : b->onClick) {
            Component* target = bind.target.Get();
            if (!target || target->TypeName() != type || bind.operation != op) continue;
            if (a.size() == 3) {
                const TypeInfo* info = TypeRegistry::Instance().Find(type);
                // With no type info there is no map to search, so a default iterator stands in;
                // the !info test below comes first and keeps it from being compared.
                auto opIt = info ? info->operations.find(std::string(op)) : decltype(info->operations.end()){};
                BindArg want;
                // The text is read by the operation's declared type and compared with the bound
                // value, so "3" matches a button bound to the int 3. Without ARG the first binding
                // with the right type and operation will do.
                if (!info || opIt == info->operations.end() || !ParseBindArg(a[2], opIt->second.argType, want) ||
                    want != bind.arg)
                    continue;
            }
            // A button that refuses the press, being hidden for instance, does not end the search:
            // the walk goes on to the next match further down.
            if (game_->engine().Press(*b)) return true;
        }
        return false;
    };
    if (pressFirst(pressFirst, game_->engine().Root())) return "ok";
    return Err("no active, interactable button calls " + a[1] + (a.size() == 3 ? " " + a[2] : ""));
}

std::string HeadlessDriver::Field(const std::vector<std::string>& a) {
    if (a.size() != 2) return Err("usage: field Type.name");
    const std::string& target = a[1];
    const size_t dot = target.find('.');
    if (dot == std::string::npos) return Err("usage: field Type.name");
    const std::string typeName = target.substr(0, dot);
    std::string name = target.substr(dot + 1);
    // -1 means no index was written. This keeps `name` apart from `name[0]`: the first is refused
    // for a list, the second for a plain value.
    int index = -1;
    if (size_t b = name.find('['); b != std::string::npos) {
        if (name.back() != ']' || !ParseInt(name.substr(b + 1, name.size() - b - 2), index) || index < 0)
            return Err("bad index in " + target);
        name = name.substr(0, b);
    }
    const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
    Component* c = game_->engine().FindComponentByType(typeName);
    if (!info || !c) return Err("no live " + typeName);
    // A name is looked for among values, then object fields, then template fields. Values answer
    // with their text, object fields with a path, and template fields with the template's name.
    if (auto it = info->values.find(name); it != info->values.end()) {
        if (index >= 0) return Err(typeName + "." + name + " is not a list");
        return it->second.text(*c);
    }
    if (auto it = info->fields.find(name); it != info->fields.end()) {
        const int n = it->second.count(*c);
        // An empty list is refused here too, as its count is not 1; past this point a missing
        // index can safely mean entry 0.
        if (index < 0 && n != 1) return Err(typeName + "." + name + " is a list of " + std::to_string(n) + "; give an index");
        const int i = index < 0 ? 0 : index;
        if (i >= n) return Err(typeName + "." + name + " has " + std::to_string(n) + " entries");
        SceneObject* o = it->second.object(*c, i);
        return o && !o->IsDestroyed() ? o->Path() : "unset";
    }
    if (auto it = info->templateFields.find(name); it != info->templateFields.end()) {
        const std::vector<const Template*> ts = it->second.templates(*c);
        if (index < 0 && ts.size() != 1)
            return Err(typeName + "." + name + " is a list of " + std::to_string(ts.size()) + "; give an index");
        const size_t i = index < 0 ? 0 : static_cast<size_t>(index);
        if (i >= ts.size()) return Err(typeName + "." + name + " has " + std::to_string(ts.size()) + " entries");
        return *ts[i] ? ts[i]->name : "unset";
    }
    return Err(typeName + " has no field " + name);
}

// Qualified on purpose: a bare Quote would find this member and call itself without end.
std::string HeadlessDriver::Quote(const std::string& text) { return zt::Quote(text); }

std::string HeadlessDriver::Tree(const std::vector<std::string>& a) {
    if (a.size() > 2) return Err("usage: tree [TARGET]");
    std::string why;
    SceneObject* start = a.size() == 2 ? Resolve(a[1], &why) : &game_->engine().Root();
    if (!start) return Err(why);
    std::string out;
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        if (o.IsDestroyed()) return;
        // The scene root gets no line of its own, but its children are walked.
        if (&o != &game_->engine().Root()) {
            // A line looks like `Shop/Buy [on] text="Buy" -> Shop.Buy(1)`, with one arrow for each
            // binding. An object that is off is listed as well, and so are its children.
            out += o.Path() + (o.ActiveSelf() ? " [on]" : " [off]");
            if (Text* t = o.GetComponent<Text>()) out += " text=" + Quote(t->text);
            if (Button* b = o.GetComponent<Button>()) {
                for (const Binding& bind : b->onClick) {
                    Component* c = bind.target.Get();
                    out += " -> " + std::string(c ? c->TypeName() : "(gone)") + "." + bind.operation;
                    const std::string arg = DescribeArg(bind.arg);
                    if (!arg.empty()) out += "(" + arg + ")";
                }
                if (!b->interactable) out += " (not interactable)";
            }
            out += "\n";
        }
        for (int i = 0; i < o.ChildCount(); ++i) walk(*o.Child(i));
    };
    walk(*start);
    return out + "end";
}

std::string HeadlessDriver::Restart(const std::string& importFile) {
    // The wall clock goes on from where it was, as it would for a player restarting.
    const int64_t now = game_->clock().LocalTicks();
    const bool stepped = game_->steppedClock() != nullptr;
    const std::string dataDir = game_->dataDir();
    const std::string quitError = game_->Quit();
    ForgetTapArea();
    game_.reset();
    std::string importMessage;
    SaveTransfer::Refusal refusal;
    // The reason shown when the import is not even tried because the old session failed to save.
    refusal.kind = SaveTransfer::Fault::NotSaved;
    // A session that could not write its save is not replaced on top of that.
    const bool imported =
        !importFile.empty() && quitError.empty() && ImportSaveFile(dataDir, importFile, &importMessage, &refusal);
    if (!importFile.empty() && !quitError.empty()) importMessage = "nothing was imported: progress may not be saved";
    std::string why;
    GameOptions options = makeOptions_();
    // The time is handed on just for a stepped clock; one that follows the system needs no help to
    // go on.
    if (stepped) options.nowTicks = now;
    options.loadingScene = true;
    game_ = Game::Create(std::move(options), &why);
    if (!game_ || !game_->AwaitMainScene(&why)) {
        // Without a game there is nothing left to command: this ends Run's loop and makes its exit
        // code 1.
        finished_ = failed_ = true;
        return Err("restart failed: " + why);
    }
    game_->Step();
    // The outcome is shown after the new scene's first frame has started it, and the extra step
    // gives the message a frame of its own. From a path such as /tmp/a.dat just the file name is
    // shown, as exports/a.dat.
    if (!importFile.empty()) {
        if (imported)
            game_->ShowSaveTransfer("SaveImported", "exports/" + std::filesystem::path(importFile).filename().string());
        else
            game_->ShowImportRefusal(refusal);
        game_->Step();
    }
    if (!quitError.empty()) {
        // The game runs again, but what the last session wrote may be missing.
        failed_ = true;
        return Err("restarted, but progress may not be saved: " + quitError);
    }
    if (!importFile.empty() && !imported) return Err(importMessage);
    return "ok";
}

std::string HeadlessDriver::Screenshot(const std::vector<std::string>& a) {
    if (a.size() != 2) return Err("usage: screenshot FILE.png");
    std::string why;
    // A renderer is made for each shot and dropped afterwards, so a run without screenshots needs
    // none. Drawing runs no frame: the picture shows the game as the last command left it.
    auto r = OffscreenRenderer::Create(&why);
    if (!r) return Err(why);
    if (!r->Render(game_->Draw(), &why) || !r->SavePng(a[1], &why)) return Err(why);
    return "ok";
}

// The error text is taken before the game is destroyed, and the tap references are cleared before
// it too. failed_ outlives the game, so Run can still turn a lost save into exit code 1.
std::string HeadlessDriver::Quit() {
    finished_ = true;
    const std::string err = game_->Quit();
    ForgetTapArea();
    game_.reset();
    if (!err.empty()) failed_ = true;
    return err.empty() ? "ok" : Err(err);
}

}  // namespace zt
