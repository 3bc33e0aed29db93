// The main scene as the game builds it, every template it holds spawned once: every button's
// binding and every registered scene reference must resolve. Found through the type registry,
// so windows and templates added later are checked without naming them here.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/DriverFixture.hpp"
#include "tests/support/HeadlessGame.hpp"
#include "app/lib/Game.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/EngineError.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/engine/TypeRegistry.hpp"
#include "platform/prefs/MemoryPrefStore.hpp"
#include "retention/SevenDaysRewardControl.hpp"
#include "wardrobe/ItemCollectionUI.hpp"
#include "challenges/ChallengeStageList.hpp"
#include "challenges/RivalControl.hpp"
#include "collection/RivalSkin.hpp"
#include "core/CanvasComponentList.hpp"
#include "core/GameMaster.hpp"
#include "core/PlayerController.hpp"
#include "challenges/PVEGameSceneControl.hpp"
#include "core/CanvasComponentList.hpp"

namespace zt {
namespace {

struct Finding {
    std::vector<std::string> problems;
    std::vector<std::pair<std::string, const Template*>> templates;  // "Type.field[i]" and the template
};

void Collect(SceneObject& o, Finding& out) {
    for (const auto& cp : o.Components()) {
        Component& c = *cp;
        const TypeInfo* info = TypeRegistry::Instance().Find(c.TypeName());
        if (!info) {
            out.problems.push_back(o.Path() + ": type " + std::string(c.TypeName()) + " is not registered");
            continue;
        }
        for (const auto& [name, field] : info->fields) {
            if (field.optional) continue;
            const int n = field.count(c);
            for (int i = 0; i < n; ++i)
                if (!field.object(c, i))
                    out.problems.push_back(o.Path() + ": " + info->name + "." + name +
                                           (n > 1 ? "[" + std::to_string(i) + "]" : "") + " refers to nothing");
        }
        for (const auto& [name, field] : info->templateFields) {
            const std::vector<const Template*> ts = field.templates(c);
            for (size_t i = 0; i < ts.size(); ++i) {
                const std::string where = info->name + "." + name + (ts.size() > 1 ? "[" + std::to_string(i) + "]" : "");
                if (!*ts[i] && !field.optional)
                    out.problems.push_back(o.Path() + ": " + where + " has no builder");
                else if (*ts[i])
                    out.templates.emplace_back(where, ts[i]);
            }
        }
        if (auto* b = dynamic_cast<Button*>(&c)) {
            for (const Binding& bound : b->onClick) {
                Binding copy = bound;
                const std::string why = TypeRegistry::Instance().Check(copy);
                if (!why.empty()) out.problems.push_back(o.Path() + ": binding " + bound.operation + ": " + why);
            }
        }
    }
    for (int i = 0; i < o.ChildCount(); ++i) Collect(*o.Child(i), out);
}

bool Under(const SceneObject* o, const SceneObject* group) {
    for (; o; o = o->Parent())
        if (o == group) return true;
    return false;
}

// An item card offers wearing and upgrading only in its owned group and unlocking only in its
// locked group, so a player can never wear or upgrade an item that is not theirs.
void CheckCardLayout(SceneObject& o, std::vector<std::string>& problems, int& cards) {
    if (auto* card = o.GetComponent<ItemCollectionUI>()) {
        ++cards;
        const SceneObject* own = card->ownSet.Get();
        const SceneObject* lock = card->lockSet.Get();
        auto where = [&](const Ref<Button>& b) { return b ? &b->gameObject() : nullptr; };
        if (!own || !lock || Under(own, lock) || Under(lock, own))
            problems.push_back(o.Path() + ": the owned and locked groups must be two separate groups");
        for (const auto& [name, b] : {std::pair{"equip", where(card->equipButton)}, std::pair{"upgrade", where(card->upgradeButton)}})
            if (!Under(b, own) || Under(b, lock))
                problems.push_back(o.Path() + ": the " + std::string(name) + " control is not in the owned group alone");
        if (!Under(where(card->unlockButton), lock) || Under(where(card->unlockButton), own))
            problems.push_back(o.Path() + ": the unlock control is not in the locked group alone");
        if (const SceneObject* u = where(card->unlockButton); u && u->ChildCount() != 5)
            problems.push_back(o.Path() + ": the unlock control needs its five children");
    }
    for (int i = 0; i < o.ChildCount(); ++i) CheckCardLayout(*o.Child(i), problems, cards);
}

TEST(SceneCheck, MainSceneAndEveryTemplateResolve) {
    test::TempFolder dir("zt-scene-check");
    ASSERT_FALSE(dir.Path().empty());
    // A fresh install, so the tutorial (which removes itself once done) is in the scene.
    auto game = test::StartHeadlessGame(dir.Path(), {{"TutorialAtStart", 0}});
    ASSERT_TRUE(game);
    game->Step();
    Engine& engine = game->engine();

    Finding found;
    for (int i = 0; i < engine.Root().ChildCount(); ++i) Collect(*engine.Root().Child(i), found);
    EXPECT_GT(found.templates.size(), 0u) << "the scene registers no templates; the check would prove nothing";

    // Each template once, spawned where nothing else lives, then its copy checked like the scene.
    SceneObject* bench = engine.CreateRoot("SceneCheck");
    std::set<const Template*> spawned;
    size_t spawnedCount = 0;
    int cards = 0;
    std::set<std::string> rivals;
    for (size_t next = 0; next < found.templates.size(); ++next) {
        const auto [where, tmpl] = found.templates[next];
        if (!spawned.insert(tmpl).second) continue;
        SceneObject* copy = nullptr;
        try {
            copy = engine.Instantiate(*tmpl, *bench);
        } catch (const EngineError& e) {
            found.problems.push_back(where + " (" + tmpl->name + "): " + e.what());
            continue;
        }
        ++spawnedCount;
        Collect(*copy, found);
        CheckCardLayout(*copy, found.problems, cards);
        if (copy->GetComponent<RivalControl>()) {
            rivals.insert(tmpl->name);
            if (!copy->GetComponent<RivalSkin>()) found.problems.push_back(tmpl->name + ": a rival without its outfit");
        }
    }
    game->Step();
    EXPECT_GT(spawnedCount, 0u);
    EXPECT_GT(cards, 0) << "no item card was spawned; its layout went unchecked";
    for (const std::string& p : found.problems) ADD_FAILURE() << p;

    // Every stage's rival is among the templates spawned above.
    const ChallengeStageList* stages = engine.Find<ChallengeStageList>();
    ASSERT_NE(stages, nullptr);
    EXPECT_EQ(rivals.size(), stages->rivals.size());
    for (const RunningType kind : {RunningType::RivalRun, RunningType::LongRun, RunningType::Hurdle})
        for (const TimeRunningLevel& s : stages->stages.Of(kind))
            EXPECT_EQ(rivals.count(s.rival.name), 1u) << s.nameRace << " races " << s.rival.name;
    EXPECT_EQ(rivals.count(stages->stages.rivalLevelAlter.rival.name), 1u);
    // Both daily windows are in the hub, and the outfit days find their items in both cats' lists.
    const CanvasComponentList* hub = CanvasComponentList::myInstance(engine);
    ASSERT_NE(hub, nullptr);
    ASSERT_EQ(hub->dailyWindow.size(), 2u);
    for (size_t i = 0; i < hub->dailyWindow.size(); ++i) {
        const SceneObject* w = hub->dailyWindow[i].Get();
        const auto* daily = w ? w->GetComponent<SevenDaysRewardControl>() : nullptr;
        ASSERT_NE(daily, nullptr) << "daily window " << i;
        EXPECT_EQ(daily->isAlter, i == 1);
        EXPECT_EQ(daily->daysbutton.size(), 7u);
        for (const std::string& missing : daily->MissingRewardItems()) ADD_FAILURE() << "daily window " << i << ": " << missing;
    }
    // The race places its finish line and hurdles at meters x the runner's movementSpeed and
    // the cat and rival at raw meters: they meet only when it is 1.
    const GameMaster* gm = GameMaster::myInstance(engine);
    ASSERT_TRUE(gm && gm->player);
    EXPECT_FLOAT_EQ(gm->player->movementSpeed, 1);
}


// The race's controls call what the README's table says, each on its own control.
TEST(SceneCheck, TheRacesControlsAreBoundAsDocumented) {
    test::TempFolder dir("zt-scene-check");
    ASSERT_FALSE(dir.Path().empty());
    auto game = test::StartHeadlessGame(dir.Path());
    ASSERT_TRUE(game);
    game->Step();
    SceneObject* ui = CanvasComponentList::myInstance(game->engine())->timeRunningUI.Get();
    ASSERT_NE(ui, nullptr);
    const std::vector<std::pair<const char*, std::vector<std::string>>> bound = {
        {"Hud/StartButton", {"PVEGameSceneControl.ReadyGoClick"}},
        {"Hud/GiveUp", {"PVEGameSceneControl.EndGameTimeOut"}},
        {"WinPanel/Panel/Claim", {"PVEGameSceneControl.ReceiveReward", "PVEGameSceneControl.CombackToRoom"}},
        {"WinPanel/Panel/AdsButton", {"AdsControl.CallShowRewardAds 4"}},
        {"LosePanel/Panel/OnlyRetry/Retry", {"PVEGameSceneControl.Retry"}},
        {"LosePanel/Panel/NormalRetry/Retry", {"PVEGameSceneControl.Retry"}},
        {"LosePanel/Panel/NormalRetry/Back", {"PVEGameSceneControl.CheckSale", "PVEGameSceneControl.CombackToRoom"}},
    };
    for (const auto& [path, want] : bound) {
        SceneObject* o = ui->Find(path);
        Button* b = o ? o->GetComponent<Button>() : nullptr;
        ASSERT_NE(b, nullptr) << path;
        std::vector<std::string> got;
        for (const Binding& bind : b->onClick) {
            ASSERT_TRUE(bind.target) << path << " " << bind.operation;
            std::string call = std::string(bind.target->TypeName()) + "." + bind.operation;
            if (const int* i = std::get_if<int>(&bind.arg)) call += " " + std::to_string(*i);
            got.push_back(call);
        }
        EXPECT_EQ(got, want) << path;
    }
    // The race and the hub see one another, and the run loop sees the race.
    auto* race = dynamic_cast<PVEGameSceneControl*>(CanvasComponentList::myInstance(game->engine())->PVE.Get());
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(GameMaster::myInstance(game->engine())->timerRunSceneControl.Get(), race);
    EXPECT_EQ(&race->gameObject(), CanvasComponentList::myInstance(game->engine())->timerRunScene.Get());
    game->Quit();
}

}  // namespace
}  // namespace zt
