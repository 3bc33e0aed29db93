#pragma once
#include "app/lib/Game.hpp"

namespace zt {

// Opens the window and plays until it is closed. Returns the process exit code.
int RunDesktop(GameOptions options);

}  // namespace zt
