// zoomtail: the desktop game, or with --headless the same game driven from standard input.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "app/lib/DesktopLoop.hpp"
#include "app/lib/HeadlessDriver.hpp"
#include "app/lib/SaveCommands.hpp"

namespace {
// Goes to standard output with status 0 for --help, and to standard error with status 64 after a
// command line that can't be parsed or that mixes save tools.
const char* kUsage =
    "usage: zoomtail [--data-dir DIR] [--seed N]\n"
    "       zoomtail --headless [--data-dir DIR] [--seed N] [--now YYYY-MM-DDTHH:MM:SS] [--development]\n"
    "       zoomtail [--data-dir DIR] --list-backups | --restore-backup [N]\n"
    "       zoomtail [--data-dir DIR] --export-save FILE | --import-save FILE\n"
    "\n"
    "Plays Zoomtail - Purrloop in a window: click or touch to make the cat run, Space to jump.\n"
    "--headless runs the game with no window and reads one command per line on standard\n"
    "input (advance, frames, tap, press, press-bound, key, get, set, text, active, fill,\n"
    "tree, events, clock, lang, audio, opened, remote, window, catalogue, wear,\n"
    "restart, screenshot, quit), answering each with one line.\n"
    "\n"
    "  --data-dir DIR  where the save lives (default $XDG_DATA_HOME/zoomtail,\n"
    "                  or ~/.local/share/zoomtail)\n"
    "  --seed N        seed of the game's random generator (default 1)\n"
    "  --now T         headless: the local wall clock starts at T\n"
    "  --development   headless: start on the development scene (fps read-out; with\n"
    "                  --data-dir, fills the currencies)\n"
    "  --list-backups  the save's backups, newest first (one is made at every start)\n"
    "  --restore-backup [N]  puts backup N (default: the newest good one) in place of\n"
    "                  the save; the save is moved aside, never deleted\n"
    "  --export-save FILE  writes every saved value, typed, as JSON\n"
    "  --import-save FILE  replaces the save with FILE's values, only if all of it is\n"
    "                  good; the replaced save is kept in backups/\n"
    "  --help, --version\n"
    "\n"
    "Settings from the environment (see README.md): ZOOMTAIL_CONTENT_DIR, ZOOMTAIL_RENDERER,\n"
    "ZOOMTAIL_REMOTE_CONFIG_URL, ZOOMTAIL_REMOTE_CONFIG_CA_FILE, ZOOMTAIL_STORE_HOST, ZOOMTAIL_APP_ID.\n";
}

// Works through the command line in stages, and the first stage that applies ends the program:
// parse errors, help, version, save tools, checked values, then the window or the headless driver.
// Status 64 means a bad command line and 1 a headless game that could not start; otherwise the
// status is what the called function returns.
int main(int argc, char** argv) {
    zt::GameOptions options;
    bool headless = false;
    bool help = false;
    bool version = false;
    // Seed and time are taken as text so that the checks below can refuse a half-read value with a
    // message of their own.
    std::string seed, now, exportFile, importFile;
    bool listBackups = false;
    // Stays 0 when --restore-backup comes without a number, so 0 stands for the default choice of
    // backup.
    int restoreNumber = 0;
    CLI::App app;
    app.set_help_flag();  // our own text below, with the commands and settings
    // The name --help is free only because the library's own help flag was removed just before;
    // registering it twice would throw.
    app.add_flag("-h,--help", help);
    app.add_flag("--version", version);
    app.add_flag("--headless", headless);
    bool development = false;
    app.add_flag("--development", development);
    app.add_option("--data-dir", options.dataDir);
    app.add_option("--seed", seed);
    app.add_option("--now", now);
    app.add_flag("--list-backups", listBackups);
    // Zero or one value: both "--restore-backup" and "--restore-backup 3" parse.
    app.add_option("--restore-backup", restoreNumber)->expected(0, 1);
    app.add_option("--export-save", exportFile);
    app.add_option("--import-save", importFile);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "zoomtail: %s\n%s", e.what(), kUsage);
        return 64;
    }
    // Tested before the option combinations, so --help gets its text even beside options that
    // would be refused together.
    if (help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (version) {
        std::printf("zoomtail %s\n", ZT_VERSION);
        return 0;
    }
    // The count tells a bare --restore-backup from none at all; restoreNumber is 0 in both cases.
    const bool restore = app.count("--restore-backup") > 0;
    // Each tool asked for adds 1: --list-backups with --export-save makes 2 and is refused, as is
    // a single tool beside --headless.
    const int tools = int{listBackups} + int{restore} + int{!exportFile.empty()} + int{!importFile.empty()};
    if (tools > 1 || (tools == 1 && headless)) {
        std::fprintf(stderr, "zoomtail: one save tool at a time, without --headless\n%s", kUsage);
        return 64;
    }
    if (restore && restoreNumber < 0) {
        std::fprintf(stderr, "zoomtail: --restore-backup takes a backup number from --list-backups\n");
        return 64;
    }
    // The tools return before --seed and --now are looked at, so bad values there don't stop a
    // save command.
    if (listBackups) return zt::ListBackups(options.dataDir);
    if (restore) return zt::RestoreBackup(options.dataDir, restoreNumber);
    if (!exportFile.empty()) return zt::ExportSave(options.dataDir, exportFile);
    if (!importFile.empty()) return zt::ImportSave(options.dataDir, importFile);
    if (app.count("--seed") > 0) {
        // The number must use up the whole text: "12x" parses as 12 but leaves r.ptr at the x, and
        // is refused. Without --seed the default in options stays.
        auto r = std::from_chars(seed.data(), seed.data() + seed.size(), options.seed);
        if (seed.empty() || r.ec != std::errc{} || r.ptr != seed.data() + seed.size()) {
            std::fprintf(stderr, "zoomtail: --seed needs a non-negative integer, not %s\n", seed.c_str());
            return 64;
        }
    }
    if (app.count("--now") > 0) {
        auto ticks = zt::ParseLocalDateTime(now);
        if (!ticks) {
            std::fprintf(stderr, "zoomtail: --now needs YYYY-MM-DDTHH:MM:SS, not %s\n", now.c_str());
            return 64;
        }
        options.nowTicks = *ticks;
    }
    // In a window the development scene comes only from ZT_DEVELOPMENT, set when the program is
    // built.
    if (development && !headless) {
        std::fprintf(stderr, "zoomtail: --development is for --headless; a development build starts the window on it\n");
        return 64;
    }
    options.headless = headless;
    // A development build (ZT_DEVELOPMENT) starts both hosts on the development scene.
    options.development = development || ZT_DEVELOPMENT != 0;
    options.loadingScene = true;
    if (!headless) return zt::RunDesktop(std::move(options));

    // Standard output carries the protocol; developer lines go to standard error.
    zt::HeadlessDriver driver([dataDir = options.dataDir, seed = options.seed, now = options.nowTicks,
                               dev = options.development]() {
        // Each call builds fresh options from copies captured by value. Only the fields named here
        // reach the headless game, so a new option it needs must be captured and copied too.
        zt::GameOptions o;
        o.dataDir = dataDir;
        o.seed = seed;
        o.headless = true;
        o.nowTicks = now;
        o.development = dev;
        return o;
    });
    zt::HeadlessDriver::CatchStopSignals();
    std::string error;
    if (!driver.Start(&error)) {
        std::fprintf(stderr, "zoomtail: %s\n", error.c_str());
        return 1;
    }
    // Commands come from standard input and answers go to standard output; the driver's result
    // becomes the exit status.
    return driver.Run(std::cin, std::cout);
}
