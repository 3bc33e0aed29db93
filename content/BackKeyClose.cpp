#include "content/BackKeyClose.hpp"

#include "platform/engine/Engine.hpp"

namespace zt {
namespace {
// Draw order is tree order: the last active marker found is the window on top.
// A panel hidden by its canvas group (still active) is skipped: its close control takes no press.
void FindLast(const Engine& engine, SceneObject& o, BackKeyClose*& last) {
    if (o.IsDestroyed() || !o.ActiveSelf()) return;
    if (BackKeyClose* mark = o.GetComponent<BackKeyClose>()) {
        Button* b = mark->closeButton.Get();
        if (b && engine.CanPress(*b)) last = mark;
    }
    for (int i = 0; i < o.ChildCount(); ++i) FindLast(engine, *o.Child(i), last);
}
}  // namespace

bool BackKeyClose::PressTopmost(Engine& engine) {
    BackKeyClose* top = nullptr;
    FindLast(engine, engine.Root(), top);
    if (!top) return false;
    Button* b = top->closeButton.Get();
    return b && engine.Press(*b);
}

}  // namespace zt
