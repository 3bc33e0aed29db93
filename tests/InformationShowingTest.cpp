// The stat panel rewrites the runner's effective numbers each time it is shown.
#include "core/InformationShowing.hpp"
#include "platform/engine/Text.hpp"
#include "tests/support/RoomFixture.hpp"

namespace zt::test {
namespace {

// Builds a hidden stat panel with one label and one hidden badge in its unlock list. Each test
// then shows the panel itself and reads what that wrote.
class StatPanelTest : public RoomFixture {
protected:
    SceneObject* panel = nullptr;
    Text* label = nullptr;
    SceneObject* extra = nullptr;

    void SetUp() override {
        RoomFixture::SetUp();
        BuildRoom([&] {
            panel = canvas->AddChild("Stats");
            label = panel->AddChild("Value")->AddComponent<Text>();
            extra = canvas->AddChild("Badge");
            extra->SetActive(false);
            auto* info = panel->AddComponent<InformationShowing>();
            info->value = label;
            info->unlockList = {extra};
            // Hidden again once its fields are set, so that SetActive(true) in a test is a real
            // change from off to on.
            panel->SetActive(false);
        });
        Frames(1);
    }
};

TEST_F(StatPanelTest, AFreshCatShowsItsThreeNumbersAndTheUnlockListAppears) {
    panel->SetActive(true);
    EXPECT_EQ(label->text, "+ 5.0 m/s\n\n+ 2.5 m/s2\n\n+ 1.0%");
    EXPECT_TRUE(extra->ActiveSelf());
}

TEST_F(StatPanelTest, ShowingItAgainReadsTheStatsAfreshFromTheSave) {
    panel->SetActive(true);
    panel->SetActive(false);
    // Bought upgrades: 3 speed (0.2 each), 4 acceleration and 5 crit (0.1 each).
    store.SetFloat("MaxSpeed Bonus", 3);
    store.SetFloat("Acceleration Bonus", 4);
    store.SetFloat("CritRate Bonus", 5);
    panel->SetActive(true);
    // 5.0 + 3 * 0.2 = 5.6 speed, 2.5 + 4 * 0.1 = 2.9 acceleration and 1.0 + 5 * 0.1 = 1.5 crit.
    EXPECT_EQ(label->text, "+ 5.6 m/s\n\n+ 2.9 m/s2\n\n+ 1.5%");
    // Showing the panel also updates the runner's own maxSpeed, not just the text.
    EXPECT_FLOAT_EQ(player->maxSpeed, 5.6f);
}

}  // namespace
}  // namespace zt::test
