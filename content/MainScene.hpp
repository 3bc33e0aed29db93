#pragma once
#include "content/GameContent.hpp"
#include "platform/engine/Engine.hpp"

namespace zt {

// Builds the room, the runner and the top bar. Call inside Engine::LoadScene.
void BuildMainScene(Engine& engine, const GameContent& content);

}  // namespace zt
