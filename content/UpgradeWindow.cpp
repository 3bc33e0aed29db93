#include "content/UpgradeWindow.hpp"

#include "content/UiBuild.hpp"
#include "core/UpgradeControl.hpp"
#include "platform/engine/Button.hpp"
#include "retention/PanelControl.hpp"

namespace zt {
namespace {
constexpr Color kFrame{255, 248, 235, 250};
constexpr Color kRow{246, 232, 210};
constexpr Color kAfford{92, 184, 92};
constexpr Color kShort{170, 170, 170};
constexpr Color kCloseRed{214, 82, 82};

// The frame every window shares: backdrop, title and a close control at the top right.
SceneObject* AddFrame(SceneObject& root, Ref<ButtonWindowSetControl> bar, const std::string& titleTerm) {
    root.rect = {0, 0, 680, 960};
    AddImage(&root, "Frame", {0, 0, 680, 960}, kFrame, 28);
    AddTermLabel(&root, "Title", {0, 18, 680, 60}, titleTerm, 42, kInk, TextAlign::Center, true);
    Image* closeImg = AddImage(&root, "Close", {596, 16, 64, 64}, kCloseRed, 32);
    AddText(&closeImg->gameObject(), "X", {0, 0, 64, 64}, "X", 34, Color{255, 255, 255}, TextAlign::Center, true);
    Button* close = closeImg->gameObject().AddComponent<Button>();
    if (ButtonWindowSetControl* b = bar.Get()) close->Bind(b, "Close");
    return &root;
}
}  // namespace

Template MakeGoldWarning() {
    return Template{"WarningMoney", [](SceneObject& root) {
                        root.rect = {0, 0, 720, 1280};
                        Image* dim = root.AddComponent<Image>();
                        dim->color = Color{0, 0, 0, 110};
                        Button* tap = root.AddComponent<Button>();
                        tap->Bind(root.AddComponent<PanelControl>(), "DestroyMe");
                        Image* box = AddImage(&root, "Box", {110, 560, 500, 140}, kFrame, 24);
                        AddTermLabel(&box->gameObject(), "Message", {0, 0, 500, 140}, "NotEnoughGold", 38, kInk,
                                     TextAlign::Center, true);
                    }};
}

Template MakePlaceholderWindow(Ref<ButtonWindowSetControl> bar, const std::string& name, const std::string& titleTerm) {
    return Template{name, [bar, titleTerm](SceneObject& root) {
                        AddFrame(root, bar, titleTerm);
                        AddTermLabel(&root, "Soon", {0, 440, 680, 60}, "ComingSoon", 34, Color{120, 110, 120});
                    }};
}

Template MakeUpgradeWindow(Ref<ButtonWindowSetControl> bar, Ref<SceneObject> canvas) {
    return Template{"UpgradeWindow", [bar, canvas](SceneObject& root) {
        AddFrame(root, bar, "Upgrades");
        auto* up = root.AddComponent<UpgradeControl>();
        up->mainCanvas = canvas.Get();
        up->warningMoney = MakeGoldWarning();
        up->partical = Template{"UpgradeFx", [](SceneObject& fx) {
                                    fx.rect = {0, 0, 640, 220};
                                    Image* glow = fx.AddComponent<Image>();
                                    glow->color = Color{255, 230, 120, 90};
                                    glow->cornerRadius = 22;
                                    glow->raycastTarget = false;
                                }};
        // Hidden swatches: the buy buttons take their look from these.
        SceneObject* swatches = root.AddChild("Swatches");
        up->affordColor = AddImage(swatches, "Afford", {}, kAfford, 18);
        up->notEnoughMoneyColor = AddImage(swatches, "NotEnough", {}, kShort, 18);
        swatches->SetActive(false);

        struct RowRefs {
            Ref<Text>* title;
            Ref<Text>* oldV;
            Ref<Text>* newV;
            Ref<Text>* cost;
            Ref<Button>* button;
            const char* op;
            const char* name;
        };
        const RowRefs rows[3] = {
            {&up->speedTitle, &up->oldSpeed, &up->newSpeed, &up->speedCost, &up->speedButton, "UpgradeMaxSpeed", "Speed"},
            {&up->accerTitle, &up->oldAccer, &up->newAccer, &up->accerCost, &up->accerButton, "UpgradeAcceleration",
             "Acceleration"},
            {&up->critTitle, &up->oldCrit, &up->newCrit, &up->critCost, &up->critButton, "UpgradeCritRate", "Crit"},
        };
        for (int i = 0; i < 3; ++i) {
            const RowRefs& r = rows[i];
            Image* panel = AddImage(&root, r.name, {20, 110 + 250.0f * static_cast<float>(i), 640, 220}, kRow, 22);
            SceneObject* p = &panel->gameObject();
            *r.title = AddText(p, "Title", {24, 14, 592, 50}, "", 34, kInk, TextAlign::Left, true);
            *r.oldV = AddText(p, "Old", {24, 90, 180, 50}, "", 32, Color{110, 100, 110}, TextAlign::Left);
            AddText(p, "Arrow", {204, 90, 50, 50}, ">", 32, kInk);
            *r.newV = AddText(p, "New", {254, 90, 180, 50}, "", 32, Color{40, 140, 60}, TextAlign::Left, true);
            Image* buy = AddImage(p, "Buy", {444, 70, 176, 90}, kAfford, 20);
            Button* b = buy->gameObject().AddComponent<Button>();
            b->Bind(up, r.op);
            *r.button = b;
            *r.cost = AddText(&buy->gameObject(), "Cost", {0, 0, 176, 90}, "", 36, Color{255, 255, 255},
                              TextAlign::Center, true);
        }
    }};
}

}  // namespace zt
