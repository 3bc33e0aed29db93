// The loading scene's bar and the scene it asks for: the bar only grows, reads exactly 1
// when the room is asked for, and keeps its timing whatever the frames or the time scale.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/LoadingScreen.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Image.hpp"

namespace zt {
namespace {

struct Frames {
    const char* name;
    std::vector<float> pattern;  // frame times, repeated
    float timeScale;
};

struct Played {
    std::vector<float> shown;  // the bar after each frame, up to the request
    float atRequest = -1;      // the bar when "MainScene" was built
    double requestedAfter = -1;
};

Played Play(const Frames& f) {
    Engine engine;
    Played run;
    Ref<Image> bar;
    // The loading scene is gone when the room is built; the request comes from a wait, so the
    // bar then reads what it read at the end of the frame before.
    float lastSeen = -1;
    engine.RegisterScene("MainScene", [&](Engine& e) {
        run.atRequest = lastSeen;
        run.requestedAfter = e.time().unscaledTime;
        e.CreateRoot("Canvas");
    });
    engine.LoadScene("Loading", [&](Engine& e) {
        SceneObject* root = e.CreateRoot("LoadingCanvas");
        Image* fill = root->AddChild("Fill")->AddComponent<Image>();
        fill->fillAmount = 0.5f;  // a stale value the screen must replace at once
        root->AddComponent<LoadingScreen>()->fill = fill;
        bar = fill;
    });
    engine.time().timeScale = f.timeScale;
    for (std::size_t i = 0; i < 100000 && engine.SceneName() != "MainScene"; ++i) {
        engine.Step(f.pattern[i % f.pattern.size()]);
        if (const Image* b = bar.Get()) {
            lastSeen = b->fillAmount;
            run.shown.push_back(lastSeen);
        }
    }
    return run;
}

TEST(LoadingScreenTest, TheBarOnlyGrowsAndIsFullWhenTheRoomIsAskedFor) {
    const Frames cases[] = {
        {"steady 60 fps", {1.0f / 60}, 1},
        {"uneven frames", {1.0f / 60, 1.0f / 7, 0.25f, 0.001f}, 1},
        {"frames of no length among others", {0, 1.0f / 30, 0}, 1},
        {"paused game", {1.0f / 60}, 0},
        {"slow motion", {1.0f / 60}, 0.1f},
    };
    for (const Frames& f : cases) {
        SCOPED_TRACE(f.name);
        const Played run = Play(f);
        ASSERT_GE(run.requestedAfter, 0) << "the room was never asked for";
        EXPECT_EQ(run.atRequest, 1.0f);
        ASSERT_FALSE(run.shown.empty());
        EXPECT_EQ(run.shown.front(), 0.0f);
        for (std::size_t i = 1; i < run.shown.size(); ++i)
            ASSERT_GE(run.shown[i], run.shown[i - 1]) << "went backwards at frame " << i;
        for (float v : run.shown) ASSERT_LE(v, 1.0f);
    }
}

TEST(LoadingScreenTest, TheSequenceTakesAboutTwoSecondsOnUnscaledTime) {
    // 0.2 + 0.4 + 0.3 + 0.6 + 0.4 s, give or take a frame per growing stretch.
    for (float scale : {1.0f, 0.0f, 3.0f}) {
        const Played run = Play({"steady", {1.0f / 60}, scale});
        EXPECT_NEAR(run.requestedAfter, 1.9, 0.05) << "time scale " << scale;
    }
    // After the first stretch the bar holds near 0.4 for the pause: frames 0.2 s .. 0.6 s grow,
    // then 18 frames (0.3 s) hold.
    const Played run = Play({"steady", {1.0f / 60}, 1});
    int held = 0;
    for (std::size_t i = 1; i < run.shown.size(); ++i)
        if (run.shown[i] == run.shown[i - 1] && run.shown[i] > 0.39f && run.shown[i] < 0.5f) ++held;
    EXPECT_GE(held, 17);
    EXPECT_LE(held, 19);
}

TEST(LoadingScreenTest, AnUnknownOrFailingSceneIsRecordedForTheHost) {
    Engine engine;
    std::vector<std::string> errors;
    engine.log().SetSink([&](bool isError, const std::string& line) {
        if (isError) errors.push_back(line);
    });
    EXPECT_FALSE(engine.LoadScene("Nowhere"));
    EXPECT_NE(engine.SceneLoadFailure().find("Nowhere"), std::string::npos);
    ASSERT_EQ(errors.size(), 1u);

    Engine other;
    other.RegisterScene("Broken", [](Engine&) { throw std::runtime_error("no layout \"loading\""); });
    EXPECT_TRUE(other.LoadScene("Broken"));  // built at once outside a frame
    EXPECT_NE(other.SceneLoadFailure().find("no layout \"loading\""), std::string::npos);
}

}  // namespace
}  // namespace zt
