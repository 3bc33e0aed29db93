// zoomtail: the desktop game, or with --headless the same game driven from standard input.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "app/lib/DesktopLoop.hpp"
#include "app/lib/HeadlessDriver.hpp"

namespace {
const char* kUsage =
    "usage: zoomtail [--data-dir DIR] [--seed N]\n"
    "       zoomtail --headless [--data-dir DIR] [--seed N] [--now YYYY-MM-DDTHH:MM:SS]\n"
    "\n"
    "Plays Zoomtail - Purrloop in a window: click or touch to make the cat run, Space to jump.\n"
    "--headless runs the game with no window and reads one command per line on standard\n"
    "input (advance, frames, tap, press, press-bound, key, get, set, text, active, fill,\n"
    "tree, events, clock, lang, audio, opened, remote, window, restart, screenshot,\n"
    "quit), answering each with one line.\n"
    "\n"
    "  --data-dir DIR  where the save lives (default $XDG_DATA_HOME/zoomtail,\n"
    "                  or ~/.local/share/zoomtail)\n"
    "  --seed N        seed of the game's random generator (default 1)\n"
    "  --now T         headless: the local wall clock starts at T\n"
    "  --help, --version\n"
    "\n"
    "Settings from the environment (see README.md): ZOOMTAIL_CONTENT_DIR, ZOOMTAIL_RENDERER,\n"
    "ZOOMTAIL_REMOTE_CONFIG_URL, ZOOMTAIL_STORE_HOST, ZOOMTAIL_APP_ID.\n";
}

int main(int argc, char** argv) {
    zt::GameOptions options;
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "zoomtail: %s needs a value\n", name);
                std::exit(64);
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--version") {
            std::printf("zoomtail %s\n", ZT_VERSION);
            return 0;
        } else if (arg == "--headless") {
            headless = true;
        } else if (arg == "--data-dir") {
            options.dataDir = value("--data-dir");
        } else if (arg == "--seed") {
            const char* v = value("--seed");
            auto r = std::from_chars(v, v + std::strlen(v), options.seed);
            if (r.ec != std::errc{} || *r.ptr != '\0') {
                std::fprintf(stderr, "zoomtail: --seed needs a non-negative integer, not %s\n", v);
                return 64;
            }
        } else if (arg == "--now") {
            const char* v = value("--now");
            auto ticks = zt::ParseLocalDateTime(v);
            if (!ticks) {
                std::fprintf(stderr, "zoomtail: --now needs YYYY-MM-DDTHH:MM:SS, not %s\n", v);
                return 64;
            }
            options.nowTicks = *ticks;
        } else {
            std::fprintf(stderr, "zoomtail: unknown option %s\n%s", arg.c_str(), kUsage);
            return 64;
        }
    }
    options.headless = headless;
    if (!headless) return zt::RunDesktop(std::move(options));

    // Standard output carries the protocol; developer lines go to standard error.
    zt::HeadlessDriver driver([dataDir = options.dataDir, seed = options.seed, now = options.nowTicks]() {
        zt::GameOptions o;
        o.dataDir = dataDir;
        o.seed = seed;
        o.headless = true;
        o.nowTicks = now;
        return o;
    });
    std::string error;
    if (!driver.Start(&error)) {
        std::fprintf(stderr, "zoomtail: %s\n", error.c_str());
        return 1;
    }
    return driver.Run(std::cin, std::cout);
}
