/*
 * Follows the button by polling: each frame compares its interactable state with the last one
 * shown and repaints on a change; Start saves the face's own colour before the first repaint.
 */
#include "content/WornLook.hpp"

namespace zt {

void WornLook::Start() {
    if (Image* f = face.Get()) wearColor_ = f->color;
    Show(button && !button->interactable);
}

void WornLook::Update() {
    const bool worn = button && !button->interactable;
    if (worn != shownWorn_) Show(worn);
}

void WornLook::Show(bool worn) {
    shownWorn_ = worn;
    if (Image* f = face.Get()) f->color = worn ? wornColor : wearColor_;
    if (LocalizedText* l = label.Get()) {
        l->term = worn ? wornTerm : wearTerm;
        l->Localize();
    }
}

}  // namespace zt
