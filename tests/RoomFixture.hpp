/*
 * Wires a game master, a player and the buffs together inside one engine build, so a test only has
 * to step frames and read the results through the pointers kept here. SetUp provides the store and
 * redirects the log before the test body runs. The pointers stay null until BuildRoom is called.
 */
#pragma once
// A room with the game master, a runner with two cats, the buffs and three backgrounds on a
// memory store, for the window-bar, upgrade, boost and remote-parameter tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/Character.hpp"
#include "core/BuffControl.hpp"
#include "core/GameMaster.hpp"
#include "core/PlayerController.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"
#include "platform/prefs/MemoryPrefStore.hpp"

namespace zt::test {

class RoomFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;
    Engine engine{7};
    MemoryPrefStore store;
    RunningMachine machine;
    GameMaster* gm = nullptr;
    PlayerController* player = nullptr;
    BuffControl* buffs = nullptr;
    SceneObject* canvas = nullptr;
    Character* cats[2] = {nullptr, nullptr};
    std::vector<std::string> logLines;

    void SetUp() override {
        engine.Provide<PrefStore>(&store);
        // The line's flag is dropped, so logLines can't tell one kind of line from another. The
        // sink holds this fixture's address.
        SetLogSink([this](bool, const std::string& line) { logLines.push_back(line); });
    }
    // An empty sink must replace the capturing one here, or a line logged after the fixture is
    // gone would be written into a dead vector.
    void TearDown() override { SetLogSink({}); }

    // `extra` runs inside the same build, so its components wake with the room.
    template <typename F>
    void BuildRoom(F extra) {
        machine.runningData = {{"A", 50, 10, 20}};
        engine.Build([&] {
            canvas = engine.CreateRoot("Canvas");
            gm = engine.CreateRoot("GameMaster")->AddComponent<GameMaster>();
            buffs = engine.CreateRoot("Buffs")->AddComponent<BuffControl>();
            // The game master gets the address of a fixture member, so a test can change machine
            // after the build.
            gm->currentRunnningMachine = &machine;
            gm->buffControl = buffs;
            gm->backgroundSet = {"Background 1", "Background 2", "Background 3"};
            gm->backgroundRoom = engine.CreateRoot("Room")->AddComponent<Image>();
            player = engine.CreateRoot("Player")->AddComponent<PlayerController>();
            for (int i = 0; i < 2; ++i) {
                SceneObject* o = engine.CreateRoot(i == 0 ? "Blossom" : "Harle");
                cats[i] = o->AddComponent<Character>();
                auto* anim = o->AddComponent<Animator>();
                for (const char* s : {"Idle1", "Walk", "Jump"}) anim->AddState(s);
                cats[i]->myAnimator = anim;
                // Pushed in the loop's order, so Blossom comes before Harle, as in cats.
                player->character.push_back(cats[i]);
            }
            gm->player = player;
            // Runs last, when gm, buffs, player and cats are set, so a test's own components can
            // be wired to them.
            extra();
        });
    }
    void BuildRoom() {
        BuildRoom([] {});
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }
    // Matches a whole line, not a part of one, among all the lines gathered since SetUp.
    bool Logged(const std::string& line) const {
        for (const auto& l : logLines)
            if (l == line) return true;
        return false;
    }
};

}  // namespace zt::test
