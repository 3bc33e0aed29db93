#include "core/AutorunControl.hpp"

#include "core/GameMaster.hpp"
#include "core/PlayerController.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Image.hpp"

namespace zt {

void AutorunControl::OnEnable() {
    if (autorunToggle && !IsRunning(autorunCor)) autorunCor = StartRoutine(AutoRun());
}

void AutorunControl::AutorunClick() { AutoRunTurnOn(!autorunToggle); }

void AutorunControl::AutoRunTurnOn(bool isTurnOn) {
    autorunToggle = isTurnOn;
    // A second switch-on must not leave two tapping sequences.
    StopRoutine(autorunCor);
    Image* img = nullptr;
    if (Button* b = autoRunButton.Get()) img = b->gameObject().GetComponent<Image>();
    if (!isTurnOn) {
        if (img) img->color = autorunColorOff;
        return;
    }
    if (img) img->color = autorunColorOn;
    // While the button is hidden, OnEnable starts the tapping once it shows again.
    if (ActiveAndEnabled()) autorunCor = StartRoutine(AutoRun());
}

Routine AutorunControl::AutoRun() {
    while (autorunToggle) {
        GameMaster* gm = GameMaster::myInstance(engine());
        if (PlayerController* player = gm ? gm->player.Get() : nullptr) player->AddSpeed();
        co_await WaitSeconds(0.4f);
    }
}

}  // namespace zt
