#include "retention/ChangeGameFromRemoteConfig.hpp"

#include <string>

#include "core/GameMaster.hpp"
#include "core/PlayerController.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "retention/ButtonWindowSetControl.hpp"
#include "retention/RemoteConfig.hpp"

namespace zt {
namespace {
std::string BackgroundKey(int number) { return "Background_Background " + std::to_string(number); }
}  // namespace

bool ChangeGameFromRemoteConfig::CharacterDecisionOpen() const {
    PrefStore& p = engine().Require<PrefStore>();
    if (p.GetInt("FirstDecideCharacterFromRemote", 0) != 0) return false;
    if (p.GetInt("Level", 0) > 0) return false;
    if (p.GetInt("Second Character Unlock", 0) != 0) return false;
    return !(p.GetInt("Harle Character Unlock", 0) == 1 && p.GetInt("Blossom Character Unlock", 0) == 1);
}

bool ChangeGameFromRemoteConfig::BackgroundDecisionOpen() const {
    PrefStore& p = engine().Require<PrefStore>();
    if (p.GetInt("FirstDecideBackgroundFromRemote", 0) != 0) return false;
    if (p.GetInt("Level", 0) > 0) return false;
    if (p.GetInt("LastBackground", 0) != 0) return false;
    const GameMaster* gm = GameMaster::myInstance(engine());
    const int count = gm ? static_cast<int>(gm->backgroundSet.size()) : 0;
    for (int n = 2; n <= count; ++n)
        if (p.GetInt(BackgroundKey(n), 0) == 1) return false;
    return true;
}

void ChangeGameFromRemoteConfig::CheckAfterFetch(int background) {
    PrefStore& p = engine().Require<PrefStore>();
    if (ButtonWindowSetControl* bar = engine().Find<ButtonWindowSetControl>()) bar->CheckUnlock();
    const RemoteConfig* rc = engine().Find<RemoteConfig>();
    GameMaster* gm = GameMaster::myInstance(engine());

    if (rc && CharacterDecisionOpen()) {
        if (rc->firstPlayerIndex != 0) {
            p.SetInt("FirstDecideCharacterFromRemote", 1);
            p.SetInt("CurrentCharacter", 1);
            p.SetInt("Harle Character Unlock", 1);
            p.SetInt("Blossom Character Unlock", 0);
            Log("starting cat decided by remote: cat 1");
        } else {
            p.SetInt("CurrentCharacter", 0);
            p.SetInt("Harle Character Unlock", 0);
            p.SetInt("Blossom Character Unlock", 1);
        }
    }

    // Backgrounds count from 1; anything lower names none, and is no decision to make.
    if (background >= 1 && BackgroundDecisionOpen()) {
        if (background != 1) {
            p.SetInt(BackgroundKey(1), 0);
            if (gm)
                gm->ChangeBackground(background - 1);
            else
                p.SetInt("LastBackground", background - 1);
            p.SetInt("FirstDecideBackgroundFromRemote", 1);
            Log("starting background decided by remote: background " + std::to_string(background));
        }
        p.SetInt(BackgroundKey(background), 1);
    }

    if (gm) {
        gm->UpdateEverything();
        if (PlayerController* player = gm->player.Get()) player->UpdateCharacterChange();
    }
}

}  // namespace zt
