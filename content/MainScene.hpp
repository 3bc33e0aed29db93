#pragma once
#include <memory>

#include "content/GameContent.hpp"
#include "content/Layout.hpp"
#include "platform/engine/Engine.hpp"

namespace zt {

class BuffControl;
class Character;
class GameMaster;
class PlayerController;

struct RunLoopScene {
    // The hub layout's build, bindings not made yet: the caller names the hub's target (or
    // null for none) and calls Finish.
    std::shared_ptr<LayoutBuild> ui;
    SceneObject* canvas;
    SceneObject* managers;
    SceneObject* tapScreen;
    SceneObject* hint;
    GameMaster* gm;
    BuffControl* buffs;
    PlayerController* player;  // with the cats, null without the runner
    Character* cats[2];
    SceneObject* goldIcon;
    SceneObject* diamondIcon;
    SceneObject* expIcon;
};
// The run loop alone: the room, the treadmill, the cats and the runner, the tap area, the
// top bar and the game master with the buffs. Without the runner the distance is left to
// the caller (tests feed laps exactly). Call inside Engine::LoadScene or Engine::Build.
RunLoopScene BuildRunLoop(Engine& engine, const GameContent& content, bool withRunner);

// Builds the whole main scene: the run loop, the hub, the remote parameters and the bars.
// Call inside Engine::LoadScene.
void BuildMainScene(Engine& engine, const GameContent& content);

}  // namespace zt
