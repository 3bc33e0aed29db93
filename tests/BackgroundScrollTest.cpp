// A background layer's offset: still while the cat stands, proportional to its speed up to
// the layer's cap, wrapped into [0, 1) without drifting over hours, and zeroed for a race.
#include <cmath>

#include "core/BackgroundScroll.hpp"
#include "platform/engine/Image.hpp"
#include "tests/support/RoomFixture.hpp"

namespace zt::test {
namespace {

class ScrollTest : public RoomFixture {
protected:
    BackgroundScroll* scroll = nullptr;
    Image* layer = nullptr;

    void SetUp() override {
        RoomFixture::SetUp();
        BuildRoom([&] {
            SceneObject* o = engine.FindPath("Room")->AddChild("Layer");
            layer = o->AddComponent<Image>();
            scroll = o->AddComponent<BackgroundScroll>();
            scroll->scrollSpeed = 2;
            scroll->maxSpeed = 8;
        });
        Frames(1);
        player->SetEnabled(false);  // the speed stays where a case puts it
    }
    void Run(float speed) {
        player->currentSpeed = speed;
        player->currentMovingValue = speed;
    }
};

TEST_F(ScrollTest, StandsStillWithoutSpeedAndMovesWithItUpToTheLayersCap) {
    Run(0);
    Frames(120);
    EXPECT_FLOAT_EQ(scroll->savedOffset.x, 0);
    struct Case {
        float speed, perSecond;  // scrollSpeed 2 x min(speed, 8) x 0.025
    } cases[] = {{4, 0.2f}, {8, 0.4f}, {30, 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        scroll->ResetOffset();
        Run(c.speed);
        Frames(60);
        EXPECT_NEAR(scroll->savedOffset.x, c.perSecond, 1e-5);
        EXPECT_FLOAT_EQ(scroll->savedOffset.y, 0);
        EXPECT_FLOAT_EQ(layer->textureOffset.x, scroll->savedOffset.x);  // the layer draws it
    }
}

TEST_F(ScrollTest, TheOffsetWrapsAndKeepsItsPrecisionOverTenGameHours) {
    Run(7.3f);
    const double perFrame = static_cast<double>(kStep) * 2 * 7.3f * 0.025;
    const long long frames = 10LL * 3600 * 60;
    for (long long f = 0; f < frames; ++f) {
        engine.Step(kStep);
        ASSERT_GE(scroll->savedOffset.x, 0);
        ASSERT_LT(scroll->savedOffset.x, 1);
    }
    const double exact = std::fmod(perFrame * static_cast<double>(frames), 1.0);
    EXPECT_NEAR(scroll->savedOffset.x, exact, 1e-5);
}

TEST_F(ScrollTest, ResetOffsetStartsTheLayerAtZeroAndItMovesOnFromThere) {
    Run(8);
    Frames(45);
    ASSERT_GT(scroll->savedOffset.x, 0.2f);
    scroll->ResetOffset();
    EXPECT_FLOAT_EQ(scroll->savedOffset.x, 0);
    EXPECT_FLOAT_EQ(layer->textureOffset.x, 0);
    Frames(1);
    EXPECT_NEAR(scroll->savedOffset.x, 0.4f / 60, 1e-6);
}

TEST_F(ScrollTest, StopsFollowingTheRunnerOnceTheGameMasterIsGone) {
    Run(8);
    Frames(10);
    const float moved = scroll->savedOffset.x;
    ASSERT_GT(moved, 0);
    gm->gameObject().Destroy();  // the runner stays and keeps its speed
    Frames(2);
    const float gone = scroll->savedOffset.x;
    EXPECT_NEAR(gone, moved, 0.4f / 60 + 1e-6);  // at most the frame of the removal
    Frames(10);
    EXPECT_FLOAT_EQ(scroll->savedOffset.x, gone);
}

}  // namespace
}  // namespace zt::test
