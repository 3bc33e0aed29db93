/*
 * Keeps the consent form's visibility in line with the consent service and passes the player's
 * answer back to it.
 */
#include "content/ConsentWindow.hpp"

#include "platform/consent/ConsentService.hpp"
#include "platform/engine/Engine.hpp"

namespace zt {

void ConsentWindow::Update() {
    const ConsentService* consent = engine().Find<ConsentService>();
    const bool open = consent && consent->FormShowing();
    // Comparing first limits SetActive to real changes.
    if (SceneObject* w = window.Get(); w && w->ActiveSelf() != open) w->SetActive(open);
}

void ConsentWindow::Answer(bool accept) {
    if (ConsentService* consent = engine().Find<ConsentService>()) consent->AnswerForm(accept);
    // Refreshes the window at once, without waiting for the next update.
    Update();
}

void ConsentWindow::Accept() { Answer(true); }

void ConsentWindow::Decline() { Answer(false); }

}  // namespace zt
