#pragma once
// What the benchmarks that run the whole game share: a throwaway data folder and the
// player's tapping that keeps the cat running.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/lib/Game.hpp"
#include "core/GameMaster.hpp"
#include "core/PlayerController.hpp"
#include "platform/consent/DesktopConsent.hpp"
#include "platform/consent/SharedPreferences.hpp"

namespace zt::bench {

// A fresh folder under /tmp, removed with everything in it at the end.
struct TempDir {
    std::string path;
    TempDir() {
        char t[] = "/tmp/zt-bench-XXXXXX";
        if (!mkdtemp(t)) {
            std::perror("mkdtemp");
            std::abort();
        }
        path = t;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

// A player who answered the consent window at an earlier launch: without it the game opens
// on that window, with the room stopped behind it, and nothing measured would be play.
inline void ConsentOnRecord(const std::string& dataDir) {
    SharedPreferences(dataDir + "/shared_prefs.txt").PutString(kAdditionalConsentKey, DesktopConsent::kAcceptString);
}

// A player past the tutorial, with the full room the figures were taken with. Set before the
// first frame, when the tutorial reads its step.
inline void PastTheTutorial(Game& g) { g.prefs().SetInt("TutorialAtStart", 5); }

// One tap every 20 frames keeps the cat at top speed.
inline void KeepRunning(Game& g, long frame) {
    if (frame % 20 == 0)
        if (auto* gm = GameMaster::myInstance(g.engine()); gm && gm->player) gm->player->AddSpeed();
}

}  // namespace zt::bench
