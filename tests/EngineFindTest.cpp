// Finding services and scene-wide components through an engine, and engines that share
// nothing: each has its own instances, store, weak references and log.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/DriverFixture.hpp"
#include "tests/support/HeadlessGame.hpp"
#include "app/lib/Game.hpp"
#include "core/GameMaster.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/EngineError.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/engine/Text.hpp"
#include "platform/localization/Localization.hpp"
#include "platform/localization/LocalizedText.hpp"
#include "platform/prefs/MemoryPrefStore.hpp"

namespace zt {
namespace {

// A component that engines list by type, used to check when it can first be found and when it
// stops being found.
class ProbeHub : public Component {
    ZT_COMPONENT(ProbeHub)
    ZT_SCENE_WIDE(ProbeHub)
public:
    // Stays -1 until Awake has run, so a test can tell "not awake yet" from "awake but not found".
    int seenInAwake = -1;  // whether Awake already found this hub through the engine
    void Awake() override { seenInAwake = engine().Find<ProbeHub>() == this ? 1 : 0; }
};

// Carries no scene-wide mark of its own, so it is listed through its base. That lets a test check
// that a search by the derived type skips plain ProbeHub objects.
class ProbeHubVariant : public ProbeHub {
    ZT_COMPONENT(ProbeHubVariant)
};

// An ordinary component without the scene-wide mark; it serves only to start routines on.
class ProbeTool : public Component {
    ZT_COMPONENT(ProbeTool)
};

// What() of the exception Require throws, or "" when it did not throw.
template <typename F>
std::string RequireFailure(F&& f) {
    // Only MissingInstanceError is caught, so an exception of another type still fails the test.
    // The message is copied into the returned string before the exception object goes away.
    try {
        f();
    } catch (const MissingInstanceError& e) {
        return e.what();
    }
    return "";
}

TEST(EngineFind, RequireNamesWhatIsMissingAndFindAnswersNull) {
    Engine engine;
    EXPECT_EQ(engine.Find<PrefStore>(), nullptr);
    const std::string msg = RequireFailure([&] { engine.Require<PrefStore>(); });
    EXPECT_NE(msg.find("PrefStore"), std::string::npos) << msg;
    EXPECT_EQ(msg.find("zt::"), std::string::npos) << "the name as code writes it: " << msg;
    // Caught by hand here because RequireFailure keeps only the message, while this check needs
    // the exception's TypeName().
    try {
        engine.Require<GameMaster>();
        ADD_FAILURE() << "no game master, yet Require answered";
    } catch (const MissingInstanceError& e) {
        EXPECT_EQ(e.TypeName(), "GameMaster");
    }

    MemoryPrefStore store;
    engine.Provide<PrefStore>(&store);
    // Comparing addresses shows that the engine hands back the very object it was given and not a
    // copy.
    EXPECT_EQ(&engine.Require<PrefStore>(), &store);
    EXPECT_EQ(engine.Find<PrefStore>(), &store);
    engine.Provide<PrefStore>(nullptr);  // withdrawn
    EXPECT_FALSE(RequireFailure([&] { engine.Require<PrefStore>(); }).empty());
}

TEST(EngineFind, SceneWideComponentsAreListedWhileTheyLiveNewestFirst) {
    Engine engine;
    SceneObject* a = engine.CreateRoot("A");
    SceneObject* b = engine.CreateRoot("B");
    ProbeHub* first = a->AddComponent<ProbeHub>();
    // The object is active and no scene build is running, so Awake has already run by the time
    // AddComponent returns.
    EXPECT_EQ(first->seenInAwake, 1) << "listed before its own Awake";

    SceneObject* hidden = b->AddChild("Hidden");
    hidden->SetActive(false);
    // Its parent object was switched off first, which holds back Awake but not the listing. Being
    // newer, it now hides the first hub from a search for ProbeHub.
    ProbeHubVariant* second = hidden->AddComponent<ProbeHubVariant>();
    EXPECT_EQ(second->seenInAwake, -1) << "inactive: not awake yet";
    EXPECT_EQ(engine.Find<ProbeHub>(), second) << "listed on attach, found under the declaring type";
    EXPECT_EQ(engine.Find<ProbeHubVariant>(), second);

    hidden->Destroy();  // going away already counts as gone
    // Checked before any Step: a destroyed object must drop out of searches at once, and the older
    // hub takes its place.
    EXPECT_EQ(engine.Find<ProbeHub>(), first);
    EXPECT_EQ(engine.Find<ProbeHubVariant>(), nullptr) << "the older one is not of the derived type";
    engine.Step(1.0f / 60);
    // Checked again after the Step, to show that finishing the removal does not take the remaining
    // hub with it.
    EXPECT_EQ(&engine.Require<ProbeHub>(), first);

    a->Destroy();
    engine.Step(1.0f / 60);
    EXPECT_EQ(engine.Find<ProbeHub>(), nullptr);
    EXPECT_NE(RequireFailure([&] { engine.Require<ProbeHub>(); }).find("ProbeHub"), std::string::npos);

    // Built inside a scene build, found before the build hands out Awake.
    engine.Build([&] {
        // Hub "A" is gone by now, so the only possible answer is the one just attached.
        ProbeHub* hub = engine.CreateRoot("C")->AddComponent<ProbeHub>();
        EXPECT_EQ(engine.Find<ProbeHub>(), hub);
    });
}

TEST(EngineFind, TwoEnginesShareNoInstancesReferencesOrLog) {
    Engine one, two;
    MemoryPrefStore storeOne, storeTwo;
    one.Provide<PrefStore>(&storeOne);
    two.Provide<PrefStore>(&storeTwo);
    std::vector<std::string> linesOne, linesTwo;
    one.log().SetSink([&](bool, const std::string& l) { linesOne.push_back(l); });
    two.log().SetSink([&](bool, const std::string& l) { linesTwo.push_back(l); });

    // The same slot number in both tables, yet each reference reads its own engine's object.
    SceneObject* objOne = one.CreateRoot("One");
    SceneObject* objTwo = two.CreateRoot("Two");
    // Equal slot numbers are what give the rest of the test its meaning: if the engines shared one
    // table, a reference into one could read or lose the other's object. The test stops here if
    // they differ.
    ASSERT_EQ(objOne->TrackIndex(), objTwo->TrackIndex());
    ProbeHub* hubOne = objOne->AddComponent<ProbeHub>();
    ProbeHub* hubTwo = objTwo->AddComponent<ProbeHub>();
    ASSERT_EQ(hubOne->TrackIndex(), hubTwo->TrackIndex());
    Ref<SceneObject> refOne(objOne), refTwo(objTwo);
    Ref<ProbeHub> hubRefTwo(hubTwo);

    EXPECT_EQ(&one.Require<PrefStore>(), &storeOne);
    EXPECT_EQ(&two.Require<PrefStore>(), &storeTwo);
    EXPECT_EQ(one.Find<ProbeHub>(), hubOne);
    EXPECT_EQ(two.Find<ProbeHub>(), hubTwo);

    objOne->Destroy();
    // The removal is carried out in this step, which frees the slot for reuse further down.
    one.Step(1.0f / 60);
    EXPECT_EQ(refOne.Get(), nullptr);
    EXPECT_EQ(one.Find<ProbeHub>(), nullptr);
    EXPECT_EQ(refTwo.Get(), objTwo) << "a removal in one engine leaves the other's references alone";
    EXPECT_EQ(hubRefTwo.Get(), hubTwo);
    EXPECT_EQ(two.Find<ProbeHub>(), hubTwo);

    // A slot freed in one engine and reused there does not revive the other's reference.
    SceneObject* again = one.CreateRoot("Again");
    // The new object has taken the slot refOne pointed at. An index alone would now find a live
    // object, yet refOne must stay null.
    EXPECT_EQ(again->TrackIndex(), objTwo->TrackIndex());
    EXPECT_EQ(refOne.Get(), nullptr);
    EXPECT_EQ(refTwo.Get(), objTwo);

    // Each engine's lines reach only its own sink.
    ProbeTool* tool = objTwo->AddComponent<ProbeTool>();
    tool->StartRoutine(Routine{});  // refused quietly: nothing to run
    objTwo->SetActive(false);
    tool->StartRoutine(Routine{});  // refused with a line: the object is inactive
    EXPECT_TRUE(linesOne.empty());
    // Exactly one line, from the start on the inactive object. Two would mean that the empty
    // routine was reported as well.
    EXPECT_EQ(linesTwo.size(), 1u);
}

TEST(EngineFind, LabelsReachTheLocalizationOfTheirOwnEngine) {
    test::TempFolder dir("zt-find");
    ASSERT_FALSE(dir.Path().empty());
    {
        // The first row names the columns, so the single term "Hello" has one English and one
        // Vietnamese text. The file must be complete before the two Localization objects below are
        // given its path.
        std::ofstream(dir.Path() + "/terms.csv") << "term,en,vi\nHello,Hello,Xin chào\n";
    }
    // Both take the same terms but a different second path, so the language chosen in one cannot
    // reach the other through a shared file.
    Localization english(dir.Path() + "/terms.csv", dir.Path() + "/en.txt");
    Localization vietnamese(dir.Path() + "/terms.csv", dir.Path() + "/vi.txt");
    ASSERT_TRUE(vietnamese.SetLanguage("vi"));
    Engine one, two, none;
    one.Provide<Localization>(&english);
    two.Provide<Localization>(&vietnamese);
    // The label is made inside Build because that holds back Awake until the function ends. Added
    // to an active object outside a build, LocalizedText would wake inside AddComponent, before
    // its term was set.
    auto label = [](Engine& e) {
        Text* text = nullptr;
        e.Build([&] {
            SceneObject* o = e.CreateRoot("Label");
            text = o->AddComponent<Text>();
            o->AddComponent<LocalizedText>()->term = "Hello";
        });
        // The text belongs to the engine's scene, so the pointer stays good after Build for as
        // long as that engine keeps the object.
        return text;
    };
    EXPECT_EQ(label(one)->text, "Hello");
    EXPECT_EQ(label(two)->text, "Xin chào");
    EXPECT_EQ(label(none)->text, "") << "no localization in that engine: nothing borrowed from another";
}

// Two whole games in one process, each with its own store: each game master reads its own.
TEST(EngineFind, TwoGamesEachSeeTheirOwnGameMasterAndStore) {
    // Declared before the games so that the folders outlive them: locals are destroyed in reverse
    // order.
    test::TempFolder dirOne("zt-find-one"), dirTwo("zt-find-two");
    auto start = [](const std::string& dir, int gold) { return test::StartHeadlessGame(dir, {{"GoldCoin", gold}}); };
    // The two amounts differ so that the gold each game master reports shows which store it read.
    auto one = start(dirOne.Path(), 111);
    auto two = start(dirTwo.Path(), 222);
    ASSERT_TRUE(one && two);
    one->Step();
    two->Step();
    GameMaster* gmOne = GameMaster::myInstance(one->engine());
    GameMaster* gmTwo = GameMaster::myInstance(two->engine());
    ASSERT_NE(gmOne, nullptr);
    ASSERT_NE(gmTwo, nullptr);
    EXPECT_NE(gmOne, gmTwo);
    // Each game master must also point back to the engine it was found through.
    EXPECT_EQ(&gmOne->engine(), &one->engine());
    EXPECT_EQ(gmOne->goldCoin, 111);
    EXPECT_EQ(gmTwo->goldCoin, 222);
    EXPECT_EQ(&one->engine().Require<PrefStore>(), &one->prefs());
    EXPECT_EQ(&two->engine().Require<PrefStore>(), &two->prefs());

    // From here on only the second game is used. Looking up its game master again and stepping it
    // once more shows that it still runs with its own data.
    one->Quit();
    EXPECT_EQ(GameMaster::myInstance(two->engine()), gmTwo) << "the other game's quit leaves this one alone";
    two->Step();
    EXPECT_EQ(gmTwo->goldCoin, 222);
}

}  // namespace
}  // namespace zt
