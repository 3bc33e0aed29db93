/*
 * Builds the parts of a run in one engine build and joins them by pointer: the game master to its
 * labels, buffs and machine, and the tap area to the player's AddSpeed. SetUp provides the store
 * first; a test then calls Build and moves time on with Frames.
 */
#pragma once
// A small room for the run-loop tests: the game master, the runner and the buffs on a
// memory store, with the labels the top bar needs. No art, no window.
#include <gtest/gtest.h>

#include "collection/Character.hpp"
#include "core/BuffControl.hpp"
#include "core/GameMaster.hpp"
#include "core/PlayerController.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/MemoryPrefStore.hpp"

namespace zt::test {

constexpr float kDt = 1.0f / 60.0f;

class RunFixture : public ::testing::Test {
protected:
    Engine engine{7};
    MemoryPrefStore store;
    RunningMachine machine;
    GameMaster* gm = nullptr;
    PlayerController* player = nullptr;
    BuffControl* buffs = nullptr;
    SceneObject* tapScreen = nullptr;
    // Set by Build in both modes, but handed to a player only when there is one.
    SceneObject* hint = nullptr;
    // Stays null, like player, after Build(false).
    Character* cat = nullptr;

    void SetUp() override { engine.Provide<PrefStore>(&store); }

    // withPlayer=false leaves the distance to the test, so laps can be fed exactly.
    void Build(bool withPlayer = true) {
        // The rows are set before the build, so they are in place when the components wake.
        machine.runningData = {{"A", 50, 10, 20}, {"B", 60, 14, 26}, {"C", 75, 20, 34}};
        engine.Build([&] {
            SceneObject* ui = engine.CreateRoot("Canvas");
            // Makes a child of the canvas with a Text on it and returns the Text, ready to assign
            // to a game master field.
            auto text = [&](const char* name) { return ui->AddChild(name)->AddComponent<Text>(); };
            tapScreen = ui->AddChild("TapScreen", {0, 0, 720, 1280});
            tapScreen->AddComponent<Button>()->actOnPress = true;
            hint = ui->AddChild("TapHint");
            hint->SetActive(false);
            SceneObject* crit = ui->AddChild("CritText");
            // Starts hidden, so a test can tell when it is switched on.
            crit->SetActive(false);
            gm = engine.CreateRoot("GameMaster")->AddComponent<GameMaster>();
            buffs = engine.CreateRoot("Buffs")->AddComponent<BuffControl>();
            gm->currentRunnningMachine = &machine;
            gm->buffControl = buffs;
            gm->meterText = text("Meter");
            gm->goldText = text("Gold");
            gm->diamondText = text("Diamond");
            gm->levelText = text("Level");
            gm->expFill = ui->AddChild("ExpFill")->AddComponent<Image>();
            gm->addGoldText = text("AddGold");
            gm->addExpText = text("AddExp");
            gm->critText = crit;
            // Set with or without a player; only the button's binding below depends on one.
            gm->tapScreen = tapScreen;
            gm->backgroundSet = {"Background 1", "Background 2", "Background 3"};
            gm->backgroundRoom = engine.CreateRoot("Room")->AddComponent<Image>();
            if (withPlayer) {
                SceneObject* catObj = engine.CreateRoot("Cat");
                cat = catObj->AddComponent<Character>();
                auto* anim = catObj->AddComponent<Animator>();
                for (const char* s : {"Idle1", "Walk", "Jump"}) anim->AddState(s);
                cat->myAnimator = anim;
                cat->skeletonGraphic = catObj->AddComponent<SkeletonAnimation>();
                player = engine.CreateRoot("Player")->AddComponent<PlayerController>();
                // Set here so that the run tests don't hang on the component's own defaults.
                player->holdLength = 1.0f;
                player->animAcceleration = 2.0f;
                player->taptaptap = hint;
                // Replaces the whole list, so this cat is the only runner.
                player->character = {cat};
                gm->player = player;
                // Bound by method name, so the string has to change along with the player's
                // method. Without a player the button stays unbound and presses add no speed.
                tapScreen->GetComponent<Button>()->Bind(player, "AddSpeed");
            }
        });
    }

    // Whole fixed steps only: Frames(60) is one second of game time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
};

}  // namespace zt::test
