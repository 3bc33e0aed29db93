#pragma once
#include "content/GameContent.hpp"
#include "platform/engine/Engine.hpp"

namespace zt {

// The loading scene: the room behind a shade, the game's name and the filling bar, which
// asks for "MainScene" when full. The development scene is the same with the currency fill
// (cCheat) on it. Call inside Engine::LoadScene.
void BuildLoadingScene(Engine& engine, const GameContent& content, bool development);

}  // namespace zt
