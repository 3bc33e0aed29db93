/*
 * Writes the remotely chosen starting cat and background into the save, then refreshes the game.
 * CheckAfterFetch re-checks the window bar's locks, then settles each choice behind its own gate,
 * CharacterDecisionOpen or BackgroundDecisionOpen. The refresh comes last so that it runs on the
 * values just written.
 */
#include "retention/ChangeGameFromRemoteConfig.hpp"

#include <string>

#include "core/GameMaster.hpp"
#include "core/PlayerController.hpp"
#include "core/SaveKeys.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "retention/ButtonWindowSetControl.hpp"
#include "retention/RemoteConfig.hpp"

namespace zt {
namespace {
// Backgrounds are named by their 1-based number.
SaveKey<int> BackgroundKey(int number) { return keys::BackgroundOwned("Background " + std::to_string(number)); }
}  // namespace

bool ChangeGameFromRemoteConfig::CharacterDecisionOpen() const {
    PrefStore& p = engine().Require<PrefStore>();
    if (p.Get(keys::FirstDecideCharacterFromRemote) != 0) return false;
    if (p.Get(keys::Level) > 0) return false;
    if (p.Get(keys::SecondCharacterUnlock) != 0) return false;
    // Owning just one of the two cats keeps the decision open, whichever it is.
    return !(p.Get(keys::HarleCharacterUnlock) == 1 && p.Get(keys::BlossomCharacterUnlock) == 1);
}

bool ChangeGameFromRemoteConfig::BackgroundDecisionOpen() const {
    PrefStore& p = engine().Require<PrefStore>();
    if (p.Get(keys::FirstDecideBackgroundFromRemote) != 0) return false;
    if (p.Get(keys::Level) > 0) return false;
    if (p.Get(keys::LastBackground) != 0) return false;
    const GameMaster* gm = GameMaster::myInstance(engine());
    const int count = gm ? static_cast<int>(gm->backgroundSet.size()) : 0;
    // Starts at 2 because number 1 belongs to background index 0, and owning that one is no sign
    // of a choice.
    for (int n = 2; n <= count; ++n)
        if (p.Get(BackgroundKey(n)) == 1) return false;
    return true;
}

void ChangeGameFromRemoteConfig::CheckAfterFetch(int background) {
    PrefStore& p = engine().Require<PrefStore>();
    if (ButtonWindowSetControl* bar = engine().Find<ButtonWindowSetControl>()) bar->CheckUnlock();
    const RemoteConfig* rc = engine().Find<RemoteConfig>();
    GameMaster* gm = GameMaster::myInstance(engine());

    if (rc && CharacterDecisionOpen()) {
        if (rc->firstPlayerIndex != 0) {
            p.Set(keys::FirstDecideCharacterFromRemote, 1);
            p.Set(keys::CurrentCharacter, 1);
            p.Set(keys::HarleCharacterUnlock, 1);
            p.Set(keys::BlossomCharacterUnlock, 0);
            Log("starting cat decided by remote: cat 1");
        } else {
            // No decision flag is stored on this path, so a later fetch may still choose cat 1
            // while the gate is open.
            p.Set(keys::CurrentCharacter, 0);
            p.Set(keys::HarleCharacterUnlock, 0);
            p.Set(keys::BlossomCharacterUnlock, 1);
        }
    }

    // Backgrounds count from 1; anything lower names none, and is no decision to make.
    if (background >= 1 && BackgroundDecisionOpen()) {
        // Numbers count from 1 and indices from 0: background 3 takes ownership from "Background
        // 1", selects index 2 and ends with "Background 3" owned.
        if (background != 1) {
            p.Set(BackgroundKey(1), 0);
            if (gm)
                gm->ChangeBackground(background - 1);
            else
                p.Set(keys::LastBackground, background - 1);
            p.Set(keys::FirstDecideBackgroundFromRemote, 1);
            Log("starting background decided by remote: background " + std::to_string(background));
        }
        // Also reached for background 1, which is marked owned without closing the decision.
        p.Set(BackgroundKey(background), 1);
    }

    // Runs even when neither decision applied, so each call ends in a refresh if there is a game
    // master.
    if (gm) {
        gm->UpdateEverything();
        if (PlayerController* player = gm->player.Get()) player->UpdateCharacterChange();
    }
}

}  // namespace zt
