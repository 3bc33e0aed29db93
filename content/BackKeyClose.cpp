#include "content/BackKeyClose.hpp"

#include "platform/engine/Engine.hpp"

namespace zt {
namespace {
// Draw order is tree order: the last active marker found is the window on top.
void FindLast(SceneObject& o, BackKeyClose*& last) {
    if (o.IsDestroyed() || !o.ActiveSelf()) return;
    if (BackKeyClose* mark = o.GetComponent<BackKeyClose>()) {
        Button* b = mark->closeButton.Get();
        if (b && b->interactable && b->gameObject().ActiveInHierarchy()) last = mark;
    }
    for (int i = 0; i < o.ChildCount(); ++i) FindLast(*o.Child(i), last);
}
}  // namespace

bool BackKeyClose::PressTopmost(Engine& engine) {
    BackKeyClose* top = nullptr;
    FindLast(engine.Root(), top);
    if (!top) return false;
    Button* b = top->closeButton.Get();
    return b && engine.Press(*b);
}

}  // namespace zt
