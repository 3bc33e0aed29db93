#pragma once
// The game's run loop on a memory store, built by the game's own builder: the room, the
// game master with the top-bar labels, the tap area, the buffs, the analytics sender, three
// backgrounds and a runner with two cats. No hub, window or remote parameters: tests add
// the ones they drive. Log lines are kept for the tests to read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/Character.hpp"
#include "content/GameContent.hpp"
#include "content/MainScene.hpp"
#include "core/AnalysticsControl.hpp"
#include "core/BuffControl.hpp"
#include "core/CanvasComponentList.hpp"
#include "core/GameMaster.hpp"
#include "core/PlayerController.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"
#include "platform/prefs/MemoryPrefStore.hpp"
#include "tests/support/LayoutFixture.hpp"

namespace zt::test {

// Children of `o` not yet removed, only those called `name` when one is given.
inline int LiveChildren(const SceneObject& o, const std::string& name = "") {
    int n = 0;
    for (int i = 0; i < o.ChildCount(); ++i)
        if (!o.Child(i)->IsDestroyed() && (name.empty() || o.Child(i)->name == name)) ++n;
    return n;
}

class RoomFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;
    Engine engine{7};
    MemoryPrefStore store;
    GameContent content;
    GameMaster* gm = nullptr;
    PlayerController* player = nullptr;
    BuffControl* buffs = nullptr;
    SceneObject* canvas = nullptr;
    SceneObject* tapScreen = nullptr;
    SceneObject* hint = nullptr;
    Character* cats[2] = {nullptr, nullptr};
    std::vector<std::string> logLines;

    void SetUp() override {
        engine.Provide<PrefStore>(&store);
        engine.log().SetSink([this](bool, const std::string& line) { logLines.push_back(line); });
    }

    // `extra` runs inside the same build, so its components wake with the room.
    // withRunner=false leaves the distance to the test, so laps can be fed exactly.
    template <typename F>
    void BuildRoom(F extra, bool withRunner = true) {
        content.runningMachine.runningData = {{"A", 50, 10, 20}, {"B", 60, 14, 26}, {"C", 75, 20, 34}};
        content.backgrounds = {"Background 1", "Background 2", "Background 3"};
        content.layouts = ShippedLayouts();
        engine.Build([&] {
            const RunLoopScene s = BuildRunLoop(engine, content, withRunner);
            canvas = s.canvas;
            tapScreen = s.tapScreen;
            hint = s.hint;
            gm = s.gm;
            buffs = s.buffs;
            player = s.player;
            cats[0] = s.cats[0];
            cats[1] = s.cats[1];
            gm->analystics = s.managers->AddChild("AnalysticsControl")->AddComponent<AnalysticsControl>();
            extra();
            // The settings button binds to a hub only when the test made one.
            s.ui->Target(canvas->GetComponent<CanvasComponentList>()).Finish();
        });
    }
    void BuildRoom() {
        BuildRoom([] {});
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }
    bool Logged(const std::string& line) const {
        for (const auto& l : logLines)
            if (l == line) return true;
        return false;
    }
};

}  // namespace zt::test
