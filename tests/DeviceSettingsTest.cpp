// What the room fixes about the device when it starts: the frame-rate target, the render
// resolution (720 wide with the screen's aspect, "LastResolution"), and the fps read-out
// refreshed twice a second and shown only in a development start.
#include <string>

#include <gtest/gtest.h>

#include "core/GameMaster.hpp"
#include "core/QualityControl.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/SceneObject.hpp"
#include "tests/support/HeadlessGame.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt {
namespace {

class DeviceSettingsTest : public ::testing::Test {
protected:
    test::TempFolder dir{"zt-device"};
    std::unique_ptr<Game> game = test::StartHeadlessGame(dir.Path());
    GameMaster* gm = nullptr;

    void SetUp() override {
        ASSERT_TRUE(game);
        game->Step();
        gm = GameMaster::myInstance(game->engine());
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(gm->fps.Get(), nullptr);
    }
    std::string Fps() { return gm->fps.Get()->text; }
};

TEST_F(DeviceSettingsTest, TheRoomAsksForSixtyFramesAndRecordsTheResolution) {
    const DisplaySettings& d = game->engine().display();
    EXPECT_EQ(d.targetFrameRate, 60);
    EXPECT_EQ(game->prefs().GetInt("LastResolution", 0), 720);
    // Headless there is no screen: nothing to divide by, nothing changed.
    EXPECT_EQ(d.renderWidth, 0);
    EXPECT_EQ(d.renderHeight, 0);
    EXPECT_FALSE(d.fullScreen);
}

TEST_F(DeviceSettingsTest, ResolutionIs720WideWithTheScreensAspect) {
    struct Case {
        int screenW, screenH, wantW, wantH;
    };
    const Case cases[] = {
        {720, 1280, 720, 1280},   // a 720-wide screen keeps its size
        {1080, 1920, 720, 1280},  // two thirds each way
        {1080, 2340, 720, 1560},
        {1440, 3201, 720, 1600},  // 1600.5 truncated
        {600, 1000, 720, 1200},   // a smaller screen is scaled up
    };
    DisplaySettings& d = game->engine().display();
    for (const Case& c : cases) {
        d = DisplaySettings{};
        d.screenWidth = c.screenW;
        d.screenHeight = c.screenH;
        gm->ResolutionSetting(720);
        EXPECT_EQ(d.renderWidth, c.wantW) << c.screenW << "x" << c.screenH;
        EXPECT_EQ(d.renderHeight, c.wantH) << c.screenW << "x" << c.screenH;
        EXPECT_TRUE(d.fullScreen);
    }
    // A minimised window reports no width: the last resolution stays, the key is still written.
    d.screenWidth = 0;
    d.screenHeight = 800;
    gm->ResolutionSetting(640);
    EXPECT_EQ(d.renderWidth, 720);
    EXPECT_EQ(d.renderHeight, 1200);
    EXPECT_EQ(game->prefs().GetInt("LastResolution", 0), 640);
}

TEST_F(DeviceSettingsTest, TheFpsLabelRefreshesTwiceASecond) {
    // The first reading came at once, from the start frame: 1/60 s in single precision is a
    // hair over, so its inverse truncates to 59.
    EXPECT_EQ(Fps(), "59");
    // At 16 fps the label keeps its reading until the next half second (8 frames).
    const double start = game->engine().time().time;
    int frames = 0;
    for (; frames < 20 && Fps() == "59"; ++frames) game->Step(0.0625f);
    EXPECT_EQ(Fps(), "16");
    EXPECT_NEAR(game->engine().time().time - start, 0.5, 1.0 / 60 + 1e-6);
    // Then at 8 fps: one more half second (4 frames), not sooner.
    frames = 0;
    for (; frames < 20 && Fps() == "16"; ++frames) game->Step(0.125f);
    EXPECT_EQ(Fps(), "8");
    EXPECT_EQ(frames, 4);
    // 1 / 0.03 s = 33.3: truncated.
    for (int i = 0; i < 20; ++i) game->Step(0.03f);
    EXPECT_EQ(Fps(), "33");
}

TEST(DeviceSettingsStartTest, AStartFrameOfNoLengthLeavesTheFpsLabelAsItWas) {
    // The first reading is due on the start frame; with no frame time it is skipped.
    test::TempFolder dir("zt-device-zero");
    auto game = test::StartHeadlessGame(dir.Path());
    ASSERT_TRUE(game);
    game->Step(0.0f);
    GameMaster* gm = GameMaster::myInstance(game->engine());
    ASSERT_TRUE(gm && gm->fps.Get());
    EXPECT_EQ(gm->fps.Get()->text, "60");  // as authored
    game->Step(0.25f);
    game->Step(0.25f);
    EXPECT_EQ(gm->fps.Get()->text, "4");
}

TEST_F(DeviceSettingsTest, TheFpsLabelIsHiddenOutsideADevelopmentStart) {
    EXPECT_FALSE(gm->fps.Get()->gameObject().ActiveSelf());
}

}  // namespace
}  // namespace zt
