#pragma once
// What the engine tests share: components that journal their hooks, timed sequences and
// registered operations, a log capture, and a fixture stepping frames at 60 fps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt::test {

using Journal = std::vector<std::string>;
inline constexpr float kDt = 1.0f / 60.0f;

// Writes "tag.Hook" for every hook it sees.
class ProbeRecorder : public Component {
    ZT_COMPONENT(ProbeRecorder)
public:
    ProbeRecorder(Journal& j, std::string t) : tag(std::move(t)), journal_(&j) {}
    std::string tag;
    int value = 0;
    int valueAtAwake = -1;
    bool logUpdates = true;
    std::function<void()> onUpdate;

    void Awake() override {
        valueAtAwake = value;
        Note("Awake");
    }
    std::function<void()> onEnable;
    void OnEnable() override {
        Note("OnEnable");
        if (auto fn = onEnable) fn();
    }
    std::function<void()> onDisable;
    void OnDisable() override {
        Note("OnDisable");
        if (auto fn = onDisable) fn();
    }
    void Start() override { Note("Start"); }
    void Update() override {
        if (logUpdates) Note("Update");
        if (auto fn = onUpdate) fn();  // a copy: the call may replace itself
    }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const std::string& what) { journal_->push_back(tag + "." + what); }

private:
    Journal* journal_;
};

// Notes when a coroutine frame is freed, to show a stopped sequence does not linger.
struct FrameGuard {
    Journal* journal;
    std::string name;
    ~FrameGuard() { journal->push_back("freed:" + name); }
};

// Timed sequences that note the frame they reach each point in ("name@frame").
class ProbeSequencer : public Component {
    ZT_COMPONENT(ProbeSequencer)
public:
    explicit ProbeSequencer(Journal& j) : journal_(&j) {}
    RoutineHandle self;
    std::function<void()> onUpdate;
    void Update() override {
        if (auto fn = onUpdate) fn();  // a copy: the call may replace itself
    }

    void Note(const std::string& what) {
        journal_->push_back(what + "@" + std::to_string(engine().time().frameCount));
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Note("f" + std::to_string(i));
            co_await NextFrame();
        }
        Note("done");
    }
    Routine GameWait(float s) {
        Note("begin");
        co_await WaitSeconds(s);
        Note("end");
    }
    Routine RealWait(float s) {
        Note("begin");
        co_await WaitRealtime(s);
        Note("end");
    }
    Routine Parent() {
        FrameGuard g{journal_, "parent"};
        Note("p1");
        co_await Child();
        Note("p2");
        co_await NextFrame();
        Note("p3");
    }
    Routine Child() {
        FrameGuard g{journal_, "child"};
        Note("c1");
        co_await NextFrame();
        Note("c2");
        co_await GrandChild();
        Note("c3");
    }
    Routine GrandChild() {
        Note("g1");
        co_await WaitSeconds(0.05f);  // three frames
        Note("g2");
    }
    Routine StopsItself() {
        Note("a");
        co_await NextFrame();
        StopRoutine(self);
        Note("b");  // runs on to the next wait, then ends
        co_await NextFrame();
        Note("never");
    }
    Routine SwitchesItselfOff() {
        FrameGuard g{journal_, "switch"};
        Note("on");
        co_await NextFrame();
        gameObject().SetActive(false);
        Note("off");  // runs on to the next wait, then ends
        co_await NextFrame();
        Note("never");
    }
    Routine Forever(std::string name) {
        FrameGuard g{journal_, name};
        for (;;) {
            Note(name);
            co_await NextFrame();
        }
    }

private:
    Journal* journal_;
};

// Operations and fields registered by name, as a game component would.
class ProbeShop : public Component {
    ZT_COMPONENT(ProbeShop)
    ZT_SCENE_WIDE(ProbeShop)
public:
    Ref<SceneObject> target;
    Ref<ProbeRecorder> helper;
    std::vector<Ref<SceneObject>> items;
    Journal calls;

    void Open() { calls.push_back("Open"); }
    void Buy(int n) { calls.push_back("Buy " + std::to_string(n)); }
    void Scale(float f) { calls.push_back("Scale " + DescribeArg(f)); }
    void Named(const std::string& s) { calls.push_back("Named " + s); }
    void Toggle(bool on) { calls.push_back(on ? "Toggle on" : "Toggle off"); }

    static void Reflect(TypeBuilder<ProbeShop>& b) {
        b.Op("Open", &ProbeShop::Open)
            .Op("Buy", &ProbeShop::Buy)
            .Op("Scale", &ProbeShop::Scale)
            .Op("Named", &ProbeShop::Named)
            .Op("Toggle", &ProbeShop::Toggle)
            .Field("target", &ProbeShop::target)
            .Field("helper", &ProbeShop::helper)
            .Field("items", &ProbeShop::items);
    }
};

class ProbeOther : public Component {
    ZT_COMPONENT(ProbeOther)
};

// Collects developer-log lines while alive.
struct LogCapture {
    Engine& engine;
    Journal errors;
    explicit LogCapture(Engine& e) : engine(e) {
        engine.log().SetSink([this](bool isError, const std::string& line) {
            if (isError) errors.push_back(line);
        });
    }
    ~LogCapture() { engine.log().SetSink({}); }
};

class EngineTest : public ::testing::Test {
protected:
    Journal journal;  // declared first: the engine's teardown hooks still write to it
    Engine engine;

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kDt);
    }
    ProbeRecorder* Rec(SceneObject* o, const std::string& tag) { return o->AddComponent<ProbeRecorder>(journal, tag); }
    ProbeSequencer* Seq(SceneObject* o) { return o->AddComponent<ProbeSequencer>(journal); }
    Journal Take() {
        Journal out;
        out.swap(journal);
        return out;
    }
};

}  // namespace zt::test
