#pragma once
// A small room on a memory store: the game master with the top-bar labels, the tap area,
// the buffs, the analytics sender, three backgrounds and a runner with two cats. No art,
// no window. Log lines are kept for the tests to read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/Character.hpp"
#include "core/AnalysticsControl.hpp"
#include "core/BuffControl.hpp"
#include "core/GameMaster.hpp"
#include "core/PlayerController.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"
#include "platform/prefs/MemoryPrefStore.hpp"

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
    RunningMachine machine;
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
        SetLogSink([this](bool, const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override { SetLogSink({}); }

    // `extra` runs inside the same build, so its components wake with the room.
    // withRunner=false leaves the distance to the test, so laps can be fed exactly.
    template <typename F>
    void BuildRoom(F extra, bool withRunner = true) {
        machine.runningData = {{"A", 50, 10, 20}, {"B", 60, 14, 26}, {"C", 75, 20, 34}};
        engine.Build([&] {
            canvas = engine.CreateRoot("Canvas");
            auto text = [&](const char* name) { return canvas->AddChild(name)->AddComponent<Text>(); };
            tapScreen = canvas->AddChild("TapScreen", {0, 0, 720, 1280});
            tapScreen->AddComponent<Button>()->actOnPress = true;
            hint = canvas->AddChild("TapHint");
            hint->SetActive(false);
            SceneObject* crit = canvas->AddChild("CritText");
            crit->SetActive(false);
            gm = engine.CreateRoot("GameMaster")->AddComponent<GameMaster>();
            buffs = engine.CreateRoot("Buffs")->AddComponent<BuffControl>();
            gm->analystics = engine.CreateRoot("Analytics")->AddComponent<AnalysticsControl>();
            gm->currentRunnningMachine = &machine;
            gm->buffControl = buffs;
            gm->meterText = text("MeterText");
            gm->goldText = text("GoldText");
            gm->diamondText = text("DiamondText");
            gm->levelText = text("LevelText");
            gm->expFill = canvas->AddChild("ExpFill")->AddComponent<Image>();
            gm->addGoldText = text("AddGoldText");
            gm->addExpText = text("AddExpText");
            gm->critText = crit;
            gm->tapScreen = tapScreen;
            gm->backgroundSet = {"Background 1", "Background 2", "Background 3"};
            gm->backgroundRoom = engine.CreateRoot("Room")->AddComponent<Image>();
            if (withRunner) {
                player = engine.CreateRoot("Player")->AddComponent<PlayerController>();
                player->taptaptap = hint;
                for (int i = 0; i < 2; ++i) {
                    SceneObject* o = engine.CreateRoot(i == 0 ? "Blossom" : "Harle");
                    cats[i] = o->AddComponent<Character>();
                    auto* anim = o->AddComponent<Animator>();
                    for (const char* s : {"Idle1", "Walk", "Jump"}) anim->AddState(s);
                    cats[i]->myAnimator = anim;
                    cats[i]->skeletonGraphic = o->AddComponent<SkeletonAnimation>();
                    player->character.push_back(cats[i]);
                }
                gm->player = player;
                tapScreen->GetComponent<Button>()->Bind(player, "AddSpeed");
            }
            extra();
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
