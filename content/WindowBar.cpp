#include "content/WindowBar.hpp"

#include <string>

#include "content/UiBuild.hpp"
#include "content/UpgradeWindow.hpp"
#include "platform/engine/Button.hpp"

namespace zt {
namespace {
constexpr Color kWhite{255, 255, 255};

struct ButtonLook {
    const char* name;  // object name: also the key of its one-time unlock notice
    const char* term;
    Color tint;
};

constexpr ButtonLook kButtons[5] = {
    {"ChallengeButton", "Challenges", Color{236, 120, 92}},
    {"UpgradeButton", "Upgrades", Color{92, 160, 226}},
    {"CollectionButton", "Collection", Color{170, 116, 214}},
    {"InventoryButton", "Inventory", Color{108, 186, 120}},
    {"ShopButton", "Shop", Color{240, 186, 72}},
};

// Children by position, as the bar control expects them: 0 selected marker, 1 icon,
// 2 label, 3 lock overlay (its child 0 the "Level N" text), 4 notice marker.
SceneObject* AddWindowButton(SceneObject* bar, int i, ButtonWindowSetControl* control) {
    const ButtonLook& look = kButtons[i];
    SceneObject* o = bar->AddChild(look.name, {6 + 142.0f * static_cast<float>(i), 6, 136, 128});
    Image* bg = o->AddComponent<Image>();
    bg->color = kWhite;
    bg->cornerRadius = 22;
    Button* b = o->AddComponent<Button>();
    b->Bind(control, "ChangeWindow", i);

    Image* selected = AddDecor(o, "Selected", {-4, -4, 144, 136}, Color{255, 214, 90, 200}, 26);
    selected->gameObject().SetActive(false);
    AddDecor(o, "Icon", {38, 14, 60, 60}, look.tint, 16, Image::Shape::Ellipse);
    AddTermLabel(o, "Label", {0, 80, 136, 40}, look.term, 22, kInk, TextAlign::Center, true);
    Image* lock = AddDecor(o, "Lock", {0, 0, 136, 128}, Color{50, 40, 60, 200}, 22);
    // The level it needs reads "Level N" in every language.
    AddText(&lock->gameObject(), "LevelText", {0, 44, 136, 40}, "Level 1", 26, kWhite, TextAlign::Center, true);
    lock->gameObject().SetActive(false);
    Image* notice = AddDecor(o, "Notice", {108, -6, 34, 34}, Color{232, 56, 56}, 0, Image::Shape::Ellipse);
    AddText(&notice->gameObject(), "Mark", {0, 0, 34, 34}, "!", 24, kWhite, TextAlign::Center, true);
    notice->gameObject().SetActive(false);
    // Seeing the notice once is enough: pressing the button hides it.
    Ref<SceneObject> noticeRef(&notice->gameObject());
    b->listeners.push_back([noticeRef] {
        if (SceneObject* n = noticeRef.Get()) n->SetActive(false);
    });
    control->buttonSet.push_back(bg);
    control->buttonSetBtn.push_back(b);
    return o;
}

SceneObject* AddRightEntry(SceneObject* rightBar, int i, const char* term, Color tint) {
    SceneObject* o = rightBar->AddChild(std::string("Entry") + std::to_string(i), {0, 110.0f * static_cast<float>(i), 92, 104});
    Image* bg = o->AddComponent<Image>();
    bg->color = Color{255, 248, 235, 230};
    bg->cornerRadius = 20;
    AddDecor(o, "Icon", {22, 8, 48, 48}, tint, 0, Image::Shape::Ellipse);
    AddTermLabel(o, "Label", {0, 60, 92, 40}, term, 18, kInk, TextAlign::Center, true);
    return o;
}
}  // namespace

WindowBarParts BuildWindowBar(SceneObject* canvas) {
    WindowBarParts parts;
    SceneObject* content = canvas->AddChild("WindowContent", {20, 150, 680, 960});
    parts.contentArea = content;

    SceneObject* bar = canvas->AddChild("WindowBar", {0, 1130, 720, 140});
    Image* strip = bar->AddComponent<Image>();
    strip->color = Color{70, 54, 84, 235};
    strip->cornerRadius = 26;
    strip->raycastTarget = false;
    auto* control = bar->AddComponent<ButtonWindowSetControl>();
    parts.control = control;
    control->contentWindow = content;
    for (int i = 0; i < 5; ++i) AddWindowButton(bar, i, control);

    Ref<ButtonWindowSetControl> ref(control);
    control->windowSet = {
        MakePlaceholderWindow(ref, "ChallengeWindow", "Challenges"),
        MakeUpgradeWindow(ref, canvas),
        MakePlaceholderWindow(ref, "CollectionWindow", "Collection"),
        MakePlaceholderWindow(ref, "InventoryWindow", "Inventory"),
        MakePlaceholderWindow(ref, "ShopWindow", "Shop"),
    };
    control->alterPVE = MakePlaceholderWindow(ref, "ChallengeWindowAlt", "Challenges");

    SceneObject* right = canvas->AddChild("RightBar", {620, 300, 92, 440});
    parts.rightBar = right;
    control->rightBarFeature = {
        AddRightEntry(right, 0, "WeeklyReward", Color{240, 140, 90}),
        AddRightEntry(right, 1, "TimerReward", Color{90, 180, 230}),
        AddRightEntry(right, 2, "TimedRun", Color{236, 120, 92}),
        AddRightEntry(right, 3, "Offers", Color{240, 186, 72}),
    };
    return parts;
}

}  // namespace zt
