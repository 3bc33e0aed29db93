/*
 * Gives the store at most one answer per window, from whichever comes first: a button or the
 * window's removal.
 */
#include "content/SimulatedPurchaseWindow.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/store/SimulatedStore.hpp"

namespace zt {

void SimulatedPurchaseWindow::Answer(bool confirmed) {
    if (answered_) return;
    answered_ = true;
    if (SimulatedStore* store = engine().Find<SimulatedStore>()) store->Answer(confirmed);
}

void SimulatedPurchaseWindow::Confirm() {
    // Answered before Destroy, so the false that OnDestroy sends finds answered_ set and is
    // dropped.
    Answer(true);
    gameObject().Destroy();
}

void SimulatedPurchaseWindow::Cancel() {
    Answer(false);
    gameObject().Destroy();
}

void SimulatedPurchaseWindow::OnDestroy() { Answer(false); }

}  // namespace zt
