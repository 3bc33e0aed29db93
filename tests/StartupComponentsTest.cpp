// The small start-up components: timed self-removal, the frame-rate request, the crash-report
// start and the development currency fill with its guard.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/CrashCheck.hpp"
#include "core/CrashReporting.hpp"
#include "core/DestroyAfter.hpp"
#include "core/DevelopmentMode.hpp"
#include "core/QualityControl.hpp"
#include "core/cCheat.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/MemoryPrefStore.hpp"

namespace zt {
namespace {

class StartupComponentsTest : public ::testing::Test {
protected:
    Engine engine;
    MemoryPrefStore prefs;
    // Keeps error lines only; ordinary log lines are dropped, so an empty list means that no error
    // was reported.
    std::vector<std::string> errors;

    void SetUp() override {
        engine.Provide<PrefStore>(&prefs);
        engine.log().SetSink([this](bool isError, const std::string& line) {
            if (isError) errors.push_back(line);
        });
    }
    // Makes a new root on every call, so a test that needs the same object again has to keep the
    // pointer.
    SceneObject* Root() { return engine.CreateRoot("Managers"); }
};

TEST_F(StartupComponentsTest, DestroyAfterRemovesItsObjectOnGameTime) {
    SceneObject* o = Root()->AddChild("Warning");
    o->AddComponent<DestroyAfter>()->time = 1.0f;
    // The reference yields null once the object is gone, whereas the raw pointer must not be used
    // after the removal.
    const Ref<SceneObject> ref = o;
    engine.time().timeScale = 0.5f;  // game time: two seconds of frames for one second
    // 110 frames at half speed are about 0.92 seconds of game time, just short of the limit. The
    // 15 frames after the check bring it to about 1.04, just past it.
    for (int i = 0; i < 110; ++i) engine.Step(1.0f / 60);
    EXPECT_TRUE(ref.Get()) << "gone early";
    for (int i = 0; i < 15; ++i) engine.Step(1.0f / 60);
    EXPECT_FALSE(ref.Get());
}

TEST_F(StartupComponentsTest, QualityControlAsksForSixtyFramesWithoutVerticalSync) {
    // Starts from 1 so that the 0 expected below must come from the component.
    engine.display().vSyncCount = 1;
    Root()->AddComponent<QualityControl>();
    engine.Step(1.0f / 60);
    EXPECT_EQ(engine.display().targetFrameRate, 60);
    EXPECT_EQ(engine.display().vSyncCount, 0);
}

// The service's check answers on a thread of its own, as the real one does.
class FakeCrashReporting : public CrashReporting {
public:
    DependencyStatus status = DependencyStatus::Available;
    // Atomic because the fake has a second thread and the count must be valid whichever thread
    // raises it.
    std::atomic<int> instances{0};
    std::thread worker;
    // Destroying a std::thread that is still joinable ends the program, so the worker is always
    // joined first.
    ~FakeCrashReporting() override { Join(); }
    // The joinable check lets the test call this and the destructor call it again.
    void Join() {
        if (worker.joinable()) worker.join();
    }
    // The callback is moved into the thread because it must outlive this call. Assigning to a
    // worker that is still joinable would end the program, so a second check needs a Join before
    // it.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override {
        worker = std::thread([this, done = std::move(done)] { done(status); });
    }
    void DefaultInstance() override { ++instances; }
};

TEST_F(StartupComponentsTest, CrashCheckBringsTheServiceUpOrNamesTheStatus) {
    using S = CrashReporting::DependencyStatus;
    for (S status : {S::Available, S::UnavailableMissing, S::UnavailableUpdaterequired}) {
        const std::string name(CrashReporting::StatusName(status));
        SCOPED_TRACE(name);
        Engine e;
        std::vector<std::string> lines;
        e.log().SetSink([&](bool isError, const std::string& line) {
            if (isError) lines.push_back(line);
        });
        // Declared after the engine and the line list, so it is destroyed before them and its
        // destructor ends the worker while both still exist.
        FakeCrashReporting service;
        service.status = status;
        e.Provide<CrashReporting>(&service);
        e.CreateRoot("Managers")->AddComponent<CrashCheck>();
        e.Step(1.0f / 60);
        // After the join the callback has certainly run, so an empty list shows that it logged
        // nothing itself and left the work to the main thread's queue. The join also makes reading
        // the list free of a race.
        service.Join();
        EXPECT_TRUE(lines.empty()) << "logged off the main thread";
        e.Step(1.0f / 60);  // the queue runs at the start of the frame
        if (status == S::Available) {
            EXPECT_EQ(service.instances, 1);
            EXPECT_TRUE(lines.empty());
        } else {
            EXPECT_EQ(service.instances, 0);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(name), std::string::npos) << lines[0];
        }
    }
}

TEST_F(StartupComponentsTest, CrashCheckWithoutAServiceDoesNothing) {
    Root()->AddComponent<CrashCheck>();
    // Two frames, as in the test above: one to start the component and one for anything it might
    // have queued.
    engine.Step(1.0f / 60);
    engine.Step(1.0f / 60);
    EXPECT_TRUE(errors.empty());
}

TEST_F(StartupComponentsTest, TheCurrencyFillRunsOnlyInADevelopmentStartOnANamedFolder) {
    struct Case {
        const char* name;
        // In order: whether the host registers a DevelopmentMode at all, whether that says
        // development, and whether the data folder was named explicitly. The fill needs all three.
        bool provided, on, given;
        bool fills;
    };
    const Case cases[] = {
        {"development, folder given", true, true, true, true},
        {"development, default folder", true, true, false, false},
        {"not a development start", true, false, true, false},
        {"host says nothing", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        MemoryPrefStore store;
        // Non-zero balances show two things: a refused fill leaves them alone, and a fill replaces
        // them, since adding would give 1000006 diamonds and not 999999.
        store.SetInt("GoldCoin", 150);
        store.SetInt("Diamond", 7);
        std::vector<std::string> lines;
        e.log().SetSink([&](bool isError, const std::string& line) {
            if (isError) lines.push_back(line);
        });
        DevelopmentMode dev{c.on, c.given, "/tmp/zt-dev"};
        e.Provide<PrefStore>(&store);
        if (c.provided) e.Provide<DevelopmentMode>(&dev);
        auto* cheat = e.CreateRoot("Development")->AddComponent<cCheat>();
        e.Step(1.0f / 60);
        EXPECT_EQ(cheat->Ran(), c.fills);
        EXPECT_EQ(store.GetInt("Diamond", 0), c.fills ? 999999 : 7);
        EXPECT_EQ(store.GetInt("GoldCoin", 0), c.fills ? 99999999 : 150);
        // Each refusal reports exactly one error, even when the host registered nothing, and a
        // fill reports none.
        EXPECT_EQ(lines.size(), c.fills ? 0u : 1u);
    }
}

}  // namespace
}  // namespace zt
