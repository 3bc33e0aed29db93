// Repeating calls: first delay and period in exact frames, cancelling.
#include <gtest/gtest.h>

#include "tests/engine/EngineFixture.hpp"

namespace zt::test {
namespace {

TEST(EngineRepeatTest, FirstDelayAndPeriodAreExactInFrames) {
    struct Case {
        const char* what;
        float firstDelay, every;
        bool fromStart;  // called in Start (frame 1) rather than before the first frame
        std::vector<uint64_t> frames;
    } cases[] = {
        {"1, 1 before the first frame", 1, 1, false, {60, 120, 180}},
        {"1, 1 from Start", 1, 1, true, {61, 121, 181}},
        {"0, 0.5 from Start", 0, 0.5f, true, {1, 31, 61, 91}},
        {"0.25, 0.1 from Start", 0.25f, 0.1f, true, {16, 22, 28, 34}},
        {"0.5 once", 0.5f, 0, true, {31}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Journal unused;
        Engine engine;
        auto* r = engine.CreateRoot("R")->AddComponent<ProbeRecorder>(unused, "r");
        std::vector<uint64_t> fired;
        auto arm = [&] {
            r->Repeat(k.firstDelay, k.every, [&] {
                if (fired.size() < k.frames.size()) fired.push_back(engine.time().frameCount);
            });
        };
        if (k.fromStart)
            r->onUpdate = [&] {
                r->onUpdate = nullptr;
                arm();  // Update of frame 1, same frame as Start
            };
        else
            arm();
        for (int i = 0; i < 400; ++i) engine.Step(kDt);
        EXPECT_EQ(fired, k.frames);
    }
}

TEST_F(EngineTest, RepeatingCallsCancelAndEndWithTheirComponent) {
    SceneObject* o = engine.CreateRoot("R");
    ProbeRecorder* r = Rec(o, "r");
    int a = 0, self = 0, owned = 0, inactive = 0;
    const int idA = r->Repeat(0, 0.1f, [&] { ++a; });
    int idSelf = 0;
    idSelf = r->Repeat(0, 0.1f, [&] {
        if (++self == 2) r->CancelRepeat(idSelf);
    });
    ProbeRecorder* other = Rec(o->AddChild("Child"), "c");
    other->Repeat(0, 1.0f / 60, [&] { ++owned; });
    Step(13);  // fires at frames 1, 6, 12
    EXPECT_EQ(a, 3);
    EXPECT_EQ(self, 2);
    r->CancelRepeat(idA);
    Step(20);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(self, 2);

    // Deactivation does not stop a repeating call; removal does.
    o->SetActive(false);
    r->Repeat(0, 1.0f / 60, [&] { ++inactive; });
    const int before = owned;
    Step(5);
    EXPECT_EQ(owned, before + 5);
    EXPECT_EQ(inactive, 5);
    o->SetActive(true);
    o->Destroy();
    Step();  // the removal frame still runs what is due before the flush
    const int atRemoval = owned;
    Step(10);
    EXPECT_EQ(owned, atRemoval);
    EXPECT_EQ(inactive, 6);
}

}  // namespace
}  // namespace zt::test
