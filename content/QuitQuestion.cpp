/*
 * Both answers destroy the window; Quit first sets the engine's shared flag, which Requested reads
 * back.
 */
#include "content/QuitQuestion.hpp"

#include "platform/engine/Engine.hpp"

namespace zt {

void QuitQuestion::Quit() {
    engine().Shared<QuitRequest>().requested = true;
    gameObject().Destroy();
}

void QuitQuestion::Stay() { gameObject().Destroy(); }

bool QuitQuestion::Requested(Engine& engine) { return engine.Shared<QuitRequest>().requested; }

}  // namespace zt
