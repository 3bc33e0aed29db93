// The headless driver's line protocol on a live game: each input is a script, one command a
// line, run by the driver of one game that lives as long as the process (a game that quits or
// fails to restart is started again). Everything it writes goes to a throwaway data folder.
//
// What one input may cost is capped so the fuzzer keeps moving:
// - `frames`, `advance` and `tap` run at most kFramesPerCommand frames each and all of them
//   together at most kFramesPerInput per input; a larger amount is lowered to what is left
//   (the line is rewritten with the lower number, so the command itself still runs);
// - after kStartsPerInput game starts (`restart`, a quit, the settings window's import) the
//   rest of the input is dropped, and so is everything after its first kLinesPerInput lines;
// - `screenshot` always writes the same file in the data folder, whatever path it names.
//
// The game carries its state from one input to the next, as a long script would. To replay a
// crash from a fresh game, run with ZT_FUZZ_FRESH_GAME=1: every input then gets a new data
// folder and a new game.
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/lib/HeadlessDriver.hpp"
#include "platform/device/WallClock.hpp"

namespace {

using zt::HeadlessDriver;

// A frame costs about a millisecond in the sanitizer build, a game start over a second.
constexpr long long kFramesPerCommand = 120;  // 2 s of game time
constexpr long long kFramesPerInput = 300;
constexpr int kStartsPerInput = 1;
constexpr int kLinesPerInput = 64;  // `tree` alone takes tens of milliseconds

struct Session {
    std::filesystem::path root;  // removed at exit
    std::filesystem::path dataDir;
    int folders = 0;
    bool fresh = false;
    std::unique_ptr<HeadlessDriver> driver;
};

// On the heap and never freed: the game ends in the exit handler below, before the
// registries it uses are gone.
Session& TheSession() {
    static Session* session = new Session;
    return *session;
}

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "FuzzDriverCommands: %s\n", why.c_str());
    std::abort();
}

void NewDataFolder(Session& s) {
    s.dataDir = s.root / ("data-" + std::to_string(++s.folders));
    std::filesystem::create_directories(s.dataDir);
}

// A game that cannot be started again after any script is a fault of the game.
void StartGame(Session& s) {
    // The options the `zoomtail --headless --now …` program gives, in the throwaway folder.
    const std::string dataDir = s.dataDir.string();
    s.driver = std::make_unique<HeadlessDriver>([dataDir]() {
        zt::GameOptions o;
        o.dataDir = dataDir;
        o.headless = true;
        o.nowTicks = zt::ParseLocalDateTime("2026-12-22T10:00:00");
        return o;
    });
    std::string error;
    if (!s.driver->Start(&error)) Fail("the game does not start: " + error);
}

bool ParseLong(const std::string& text, long long& v) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    return r.ec == std::errc{} && r.ptr == text.data() + text.size();
}

bool ParseFloat(const std::string& text, float& v) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    return r.ec == std::errc{} && r.ptr == text.data() + text.size() && std::isfinite(v);
}

// The line to run: `line` itself, or the same command with its amount lowered to the frames
// still allowed. `framesLeft` goes down by what the line may run.
std::string Capped(const std::string& line, const std::vector<std::string>& a, long long& framesLeft) {
    if (a.empty()) return line;
    const std::string& cmd = a[0];
    const long long allowed = std::min(kFramesPerCommand, framesLeft);
    if (cmd == "tap" && a.size() == 1) {
        framesLeft -= allowed > 0 ? 1 : 0;
        return allowed > 0 ? line : "tap 0";
    }
    if (a.size() != 2) return line;
    long long n = 0;
    if (cmd == "frames" || cmd == "tap") {
        if (!ParseLong(a[1], n) || n < 0) return line;
        if (n <= allowed) {
            framesLeft -= n;
            return line;
        }
        framesLeft -= allowed;
        return cmd + " " + std::to_string(allowed);
    }
    if (cmd == "advance") {
        float seconds = 0;
        if (!ParseFloat(a[1], seconds) || seconds < 0) return line;
        // As the driver counts them: the frames nearest to SECONDS × 60.
        const double frames = std::round(static_cast<double>(seconds) * 60.0);
        if (frames <= static_cast<double>(allowed)) {
            framesLeft -= static_cast<long long>(frames);
            return line;
        }
        framesLeft -= allowed;
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(allowed) / 60.0f);
        return cmd + " " + std::string(buf, r.ptr);
    }
    return line;
}

// What the driver reads back must be what it wrote: a token quoted as an answer quotes it
// tokenizes to itself.
void CheckQuoteRoundTrip(const std::vector<std::string>& tokens) {
    std::string line;
    for (const std::string& t : tokens) line += HeadlessDriver::Quote(t) + " ";
    std::vector<std::string> again;
    std::string why;
    if (!HeadlessDriver::Tokenize(line, again, &why)) Fail("a quoted token does not tokenize: " + why);
    if (again != tokens) Fail("a quoted token reads back as another: " + line);
}

void RunLine(Session& s, const std::string& raw, long long& framesLeft, int& starts) {
    std::vector<std::string> a;
    std::string line = raw;
    if (HeadlessDriver::Tokenize(raw, a, nullptr)) {
        CheckQuoteRoundTrip(a);
        line = Capped(raw, a, framesLeft);
        if (!a.empty() && a[0] == "screenshot" && a.size() == 2)
            line = "screenshot " + HeadlessDriver::Quote((s.dataDir / "shot.png").string());
    }
    const zt::Game* before = s.driver->game();
    s.driver->Execute(line);
    if (s.driver->Finished()) {
        ++starts;
        StartGame(s);
    } else if (s.driver->game() != before || (!a.empty() && a[0] == "restart")) {
        ++starts;
    }
    if (s.driver->game() == nullptr) Fail("the driver has no game after: " + line);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // No window, no sound device, no network: the stand-in services.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("ZOOMTAIL_REMOTE_CONFIG_URL");
    unsetenv("ZOOMTAIL_STORE_HOST");
    Session& s = TheSession();
    std::string pattern = (std::filesystem::temp_directory_path() / "zoomtail-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) Fail("no throwaway folder under " + std::filesystem::temp_directory_path().string());
    s.root = pattern;
    const char* fresh = std::getenv("ZT_FUZZ_FRESH_GAME");
    s.fresh = fresh && std::string_view(fresh) == "1";
    NewDataFolder(s);
    StartGame(s);
    // Registered after the first start, so it runs before the statics the game made are destroyed.
    std::atexit([] {
        Session& session = TheSession();
        session.driver.reset();
        std::error_code ec;
        std::filesystem::remove_all(session.root, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Session& s = TheSession();
    if (s.fresh) {
        s.driver.reset();
        std::error_code ec;
        std::filesystem::remove_all(s.dataDir, ec);
        NewDataFolder(s);
        StartGame(s);
    }
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    long long framesLeft = kFramesPerInput;
    int starts = 0;
    int lines = 0;
    size_t pos = 0;
    while (pos < input.size() && starts < kStartsPerInput && lines++ < kLinesPerInput) {
        size_t end = input.find('\n', pos);
        if (end == std::string_view::npos) end = input.size();
        RunLine(s, std::string(input.substr(pos, end - pos)), framesLeft, starts);
        pos = end + 1;
    }
    return 0;
}
